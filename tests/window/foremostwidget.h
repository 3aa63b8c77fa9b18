// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// A menu or a dialog that a handler opens runs an event loop of its own until
// it closes, so what a person does in it must come from that loop. This does
// it once the next Widget shows in front: the open menu or else the modal
// dialog.
template <typename Widget> class WhenShown
{
public:
    explicit WhenShown(std::function<void(Widget &)> use)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, use] {
            QWidget *front = QApplication::activePopupWidget();
            if (!front)
                front = QApplication::activeModalWidget();
            auto *widget = qobject_cast<Widget *>(front);
            if (!widget || !widget->isVisible())
                return;
            poll_.stop();
            shown_ = true;
            use(*widget);
            // A check that failed in it leaves it open, and the handler waiting.
            if (QTest::currentTestFailed())
                widget->close();
        });
        poll_.start(10);
    }

    bool Shown() const { return shown_; }

private:
    QTimer poll_;
    bool shown_ = false;
};
