// SPDX-License-Identifier: MIT
#include "tbutton.h"
#include "tedit.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A window with a text box before the button and one after it.
struct Window
{
    QWidget widget;
    TEdit *before = new TEdit(&widget);
    TButton *button = new TButton(&widget);
    TEdit *after = new TEdit(&widget);

    Window()
    {
        button->setText(QStringLiteral("&Tieňuj"));
        button->move(0, 30);
        after->move(0, 60);
        widget.show();
    }
};

} // namespace

class TestTButton : public QObject
{
    Q_OBJECT

private slots:
    void keysWhileFocused_data();
    void keysWhileFocused();
    void altWithTheLetterPressesFromAnywhere();
    void arrowsMoveTheFocus_data();
    void arrowsMoveTheFocus();
};

void TestTButton::keysWhileFocused_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clicks");

    QTest::newRow("space") << int(Qt::Key_Space) << 0 << " " << 1;
    QTest::newRow("return") << int(Qt::Key_Return) << 0 << "\r" << 1;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 1;
    QTest::newRow("shift+return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "\r" << 0;
    QTest::newRow("ctrl+return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "\r" << 0;
    QTest::newRow("t") << int(Qt::Key_T) << 0 << "t" << 1;
    QTest::newRow("T") << int(Qt::Key_T) << int(Qt::ShiftModifier) << "T" << 1;
    QTest::newRow("ctrl+t") << int(Qt::Key_T) << int(Qt::ControlModifier) << "\x14" << 0;
    QTest::newRow("another letter") << int(Qt::Key_X) << 0 << "x" << 0;
}

void TestTButton::keysWhileFocused()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, clicks);

    Window window;
    window.button->setFocus();
    QSignalSpy clicked(window.button, &QPushButton::clicked);
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(window.button, &press);
    QApplication::sendEvent(window.button, &release);
    QCOMPARE(clicked.count(), clicks);
}

void TestTButton::altWithTheLetterPressesFromAnywhere()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.after->setFocus();
    window.after->setText(QStringLiteral("500"));
    QSignalSpy clicked(window.button, &QPushButton::clicked);
    QTest::keyClick(window.after, Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(window.after->hasFocus());
    QCOMPARE(window.after->text(), QStringLiteral("500"));
}

void TestTButton::arrowsMoveTheFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("forward");

    QTest::newRow("right") << int(Qt::Key_Right) << true;
    QTest::newRow("down") << int(Qt::Key_Down) << true;
    QTest::newRow("left") << int(Qt::Key_Left) << false;
    QTest::newRow("up") << int(Qt::Key_Up) << false;
}

void TestTButton::arrowsMoveTheFocus()
{
    QFETCH(int, key);
    QFETCH(bool, forward);

    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.button->setFocus();
    QTest::keyClick(window.button, Qt::Key(key));
    QVERIFY((forward ? window.after : window.before)->hasFocus());
}

QTEST_MAIN(TestTButton)
#include "tst_tbutton.moc"
