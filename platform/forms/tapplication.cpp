// SPDX-License-Identifier: MIT
#include "tapplication.h"

#include "accessiblecontrols.h"
#include "tform.h"

#include <QAccessible>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMessageBox>
#include <QProxyStyle>
#include <QToolTip>

namespace {

constexpr int hintPause = 500;
constexpr int hintHidePause = 2500;

class HintTiming : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return hintPause;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The control whose hint a help event over this widget shows: itself or the
// nearest control around it that has one, as for the size box's arrows.
QWidget *HintOwner(QWidget *widget)
{
    while (widget && widget->toolTip().isEmpty() && !widget->isWindow())
        widget = widget->parentWidget();
    return widget && !widget->toolTip().isEmpty() ? widget : nullptr;
}

QString WithFullStop(QString message)
{
    if (!message.isEmpty() && message.back() > u'.')
        message += u'.';
    return message;
}

} // namespace

QString ApplicationTitle(const QString &executable)
{
    const QString name = QFileInfo(executable).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(new HintTiming);
    QAccessible::installFactory(AccessibleControl);
}

void TApplication::Initialize()
{
    if (InitProc)
        InitProc();
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    exec();
    return 0;
}

void TApplication::ShowException(const std::exception &exception) const
{
    QMessageBox box(QMessageBox::Critical, Title(),
                    WithFullStop(QString::fromLocal8Bit(exception.what())), QMessageBox::Ok);
    box.exec();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // A hint shows after the pointer has rested a while, and only so long.
    if (event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
        if (QWidget *control = HintOwner(static_cast<QWidget *>(receiver))) {
            const auto *help = static_cast<QHelpEvent *>(event);
            QToolTip::showText(help->globalPos(), control->toolTip(), control, {}, hintHidePause);
            return true;
        }
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &exception) {
        ShowException(exception);
    }
    return false;
}
