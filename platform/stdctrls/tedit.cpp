// SPDX-License-Identifier: MIT
#include "tedit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <limits>

bool MovesBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // Qt's default of 32767 characters would cut a long pasted text.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    // Coming back from another program, the context menu or a popup is the
    // same visit: the user goes on typing where the cursor was, and can still
    // undo what they typed before.
    const bool arrives = MovesBetweenControls(event->reason());
    // Undo goes back over this visit to the box only: Qt keeps every edit
    // for undo for as long as the text is not replaced by the program, so in
    // a box that is typed in again and again it would grow without end.
    // Setting the text lays it out anew, which a long one makes slow, so only
    // when there is something to forget.
    if (arrives && (isUndoAvailable() || isRedoAvailable()))
        setText(text());
    QLineEdit::focusInEvent(event);
    focusedByPress_ = event->reason() == Qt::MouseFocusReason;
    if (arrives && !focusedByPress_)
        selectAll();
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (focusedByPress_ && event->button() != Qt::LeftButton)
        selectAll();
    focusedByPress_ = false;
}
