#include "tedit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <limits>

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // Qt's default of 32767 characters would cut a long pasted text.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    // Undo goes back over this visit to the box only: Qt keeps every edit
    // for undo for as long as the text is not replaced by the program, so in
    // a box that is typed in again and again it would grow without end.
    // Setting the text lays it out anew, which a long one makes slow, so only
    // when there is something to forget.
    if (isUndoAvailable() || isRedoAvailable())
        setText(text());
    QLineEdit::focusInEvent(event);
    focusedByPress_ = event->reason() == Qt::MouseFocusReason;
    if (!focusedByPress_)
        selectAll();
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (focusedByPress_ && event->button() != Qt::LeftButton)
        selectAll();
    focusedByPress_ = false;
}
