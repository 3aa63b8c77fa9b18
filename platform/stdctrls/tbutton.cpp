// SPDX-License-Identifier: MIT
#include "tbutton.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// The letter after the caption's "&", lower case; null when there is none.
QChar Accelerator(const QString &caption)
{
    for (qsizetype i = caption.indexOf(u'&'); i >= 0 && i + 1 < caption.size();
         i = caption.indexOf(u'&', i + 2)) {
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
    }
    return {};
}

} // namespace

TButton::TButton(QWidget *parent) : QPushButton(parent) {}

bool TButton::event(QEvent *event)
{
    // Qt would move the focus to the button first.
    if (event->type() == QEvent::Shortcut && isEnabled()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QChar accelerator = Accelerator(text());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (held == Qt::NoModifier) {
            click();
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        if (!accelerator.isNull() && !(held & (Qt::ControlModifier | Qt::AltModifier)) &&
            event->text().size() == 1 && event->text()[0].toLower() == accelerator) {
            click();
            return;
        }
        break;
    }
    QPushButton::keyPressEvent(event);
}
