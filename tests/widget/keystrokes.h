// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <Qt>

// Key strokes as the X11 platform delivers them, texts and control
// characters included, since the size box filters by the text a key brings
// and QTest's own key clicks bring other texts.
struct KeyStroke
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
using KeyStrokes = QList<KeyStroke>;

Q_DECLARE_METATYPE(KeyStrokes)

KeyStroke Typed(QChar c);
KeyStroke Ctrl(char letter);
inline const KeyStroke Backspace{Qt::Key_Backspace, Qt::NoModifier, "\b"};
inline const KeyStroke Delete{Qt::Key_Delete, Qt::NoModifier, "\x7f"};
inline const KeyStroke Left{Qt::Key_Left, Qt::NoModifier, ""};
inline const KeyStroke Home{Qt::Key_Home, Qt::NoModifier, ""};
inline const KeyStroke End{Qt::Key_End, Qt::NoModifier, ""};
inline const KeyStroke Return{Qt::Key_Return, Qt::NoModifier, "\r"};
inline const KeyStroke KeypadEnter{Qt::Key_Enter, Qt::KeypadModifier, "\r"};
inline const KeyStroke Up{Qt::Key_Up, Qt::NoModifier, ""};
inline const KeyStroke Down{Qt::Key_Down, Qt::NoModifier, ""};

// Sent to whatever has the focus, as the keyboard would.
void Press(const KeyStroke &stroke);
void Press(const KeyStrokes &strokes);

// Through the clipboard and Ctrl+V, as a person pastes.
void Paste(const QString &text);
