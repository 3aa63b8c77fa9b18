// SPDX-License-Identifier: MIT
#include "keystrokes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

KeyStroke Typed(QChar c)
{
    return {c.toUpper().unicode(), Qt::NoModifier, QString(c)};
}

KeyStroke Ctrl(char letter)
{
    return {Qt::Key_A + (letter - 'A'), Qt::ControlModifier, QString(QChar(letter - 'A' + 1))};
}

void Press(const KeyStroke &stroke)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(target, &release);
}

void Press(const KeyStrokes &strokes)
{
    for (const KeyStroke &stroke : strokes)
        Press(stroke);
}

void Paste(const QString &text)
{
    QApplication::clipboard()->setText(text);
    Press(Ctrl('V'));
}
