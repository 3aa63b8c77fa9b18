#include "tedit.h"

#include <QApplication>
#include <QFocusEvent>

#include <limits>

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // Qt's default of 32767 characters would cut a long pasted text.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const bool byLeftPress = event->reason() == Qt::MouseFocusReason &&
                             QApplication::mouseButtons().testFlag(Qt::LeftButton);
    if (!byLeftPress)
        selectAll();
}
