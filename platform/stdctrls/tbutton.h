// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

// A push button. Besides a click and Space, Enter and its underlined letter
// press it while it has the focus, and Alt with that letter presses it from
// anywhere in its window without taking the focus. The arrow keys move the
// focus on, as between the controls of a dialog.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
