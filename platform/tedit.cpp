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
