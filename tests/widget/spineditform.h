// SPDX-License-Identifier: MIT
#pragma once

#include "tspinedit.h"

#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>

// A window like the program's: a control before the size box and one after,
// so that the focus can come and go as it does there.
class Form : public QWidget
{
public:
    Form();

    QLineEdit *SpinText() const { return spin->findChild<QLineEdit *>("edit"); }
    QToolButton *Arrow(const QString &name) const { return spin->findChild<QToolButton *>(name); }

    QLineEdit *before = new QLineEdit(this);
    TSpinEdit *spin = new TSpinEdit(this);
    QLineEdit *after = new QLineEdit(this);
};

// Gives the box the text as a user would: focus in, select all, paste.
void TypeIn(Form &form, const QString &text);

// Key strokes go to the focus widget, which only an active window has.
bool ShowActive(QWidget &window);
