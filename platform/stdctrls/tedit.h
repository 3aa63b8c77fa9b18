// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

// Whether the focus moves from one control of the window to another (Tab, a
// click, an arrow or shortcut key), rather than coming back to where it was
// when the window is active again or a popup or menu closes.
bool MovesBetweenControls(Qt::FocusReason reason);

// A one-line text box. It holds a text of any length, and its whole text is
// selected whenever the focus comes to it from another control other than by
// a left-button press on it.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The focus came with a mouse press that has yet to arrive and tell which button it was.
    bool focusedByPress_ = false;
};
