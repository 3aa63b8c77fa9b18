// SPDX-License-Identifier: MIT
#include "spineditform.h"

#include "keystrokes.h"

#include <QTest>

Form::Form()
{
    setFont(QFont("MS Sans Serif", 8));
    resize(400, 100);
    before->setGeometry(10, 32, 200, 25);
    spin->setGeometry(256, 32, 49, 25);
    after->setGeometry(10, 64, 200, 25);
    spin->SetMaxValue(200);
    spin->SetMinValue(1);
    spin->SetValue(0);
}

void TypeIn(Form &form, const QString &text)
{
    form.spin->setFocus();
    QVERIFY(form.SpinText()->hasFocus());
    Press(Ctrl('A'));
    if (text.isEmpty())
        Press(Backspace);
    else
        Paste(text);
    QCOMPARE(form.spin->Text(), text);
}

bool ShowActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
