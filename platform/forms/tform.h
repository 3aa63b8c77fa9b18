// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollArea>
#include <QWidget>

#include <stdexcept>

// A window whose layout, controls and handlers come from a stored layout
// read when it is built. Its client area keeps the controls where the layout
// puts them and scrolls when the window is smaller than they need.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *owner = nullptr);

    // Reads the layout, then runs the handler its OnCreate names, if any.
    void LoadLayout(const QString &path);

    QWidget *ClientArea() const { return client_; }

protected:
    // Takes hold of the layout's controls, before OnCreate runs.
    virtual void BindFields() {}

    // The control the layout made under that name; a layout without it is broken.
    template <typename Control> Control *Field(const char *name) const
    {
        auto *control = client_->findChild<Control *>(QLatin1StringView(name));
        if (!control)
            throw std::runtime_error(std::string("The layout has no control ") + name);
        return control;
    }

private:
    QScrollArea *scroller_;
    QWidget *client_;
};
