// SPDX-License-Identifier: MIT
#include "tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QTest>

// Covers what the box adds to a line edit: no cut in long text, and a visit that begins when focus
// arrives from another control, with the text selected and the undo history empty.
class TestTEdit : public QObject
{
    Q_OBJECT

private slots:
    void pastedTextIsKeptWhole();
    void focusSelectsAllButByALeftPress_data();
    void focusSelectsAllButByALeftPress();
    void undoCoversTheVisitToTheBox();
    void comingBackIsNoArrival_data();
    void comingBackIsNoArrival();
};

void TestTEdit::pastedTextIsKeptWhole()
{
    TEdit edit;
    edit.show();
    // 9 characters 20000 times make 180000, far beyond the 32767 at which a QLineEdit cuts text by
    // default.
    const QString text = QStringLiteral("Brulomka ").repeated(20000);
    QApplication::clipboard()->setText(text);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.Text().size(), text.size());
}

// Qt would keep every edit ever typed for undo, and a box that is typed in
// again and again would take ever more memory.
void TestTEdit::undoCoversTheVisitToTheBox()
{
    QWidget window;
    auto *edit = new TEdit(&window);
    auto *other = new TEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    // Within the visit undo has to work; the text is then typed again so that there is history to
    // lose when focus moves away.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->Text(), QString());
    QTest::keyClicks(edit, QStringLiteral("ab"));

    other->setFocus(Qt::TabFocusReason);
    edit->setFocus(Qt::TabFocusReason);
    // Leaving and returning by Tab drops the history but not the text, which comes back selected.
    QVERIFY(!edit->isUndoAvailable());
    QCOMPARE(edit->Text(), QStringLiteral("ab"));
    QCOMPARE(edit->selectedText(), QStringLiteral("ab"));
}

void TestTEdit::focusSelectsAllButByALeftPress_data()
{
    // The number picks the case in the switch of the test below.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("selectsAll");

    QTest::newRow("tab") << 0 << true;
    QTest::newRow("by the program") << 1 << true;
    QTest::newRow("left press") << 2 << false;
    QTest::newRow("right press") << 3 << true;
}

void TestTEdit::focusSelectsAllButByALeftPress()
{
    QFETCH(int, how);
    QFETCH(bool, selectsAll);

    QWidget window;
    auto *before = new TEdit(&window);
    auto *edit = new TEdit(&window);
    edit->move(0, 40);
    edit->setText(QStringLiteral("sem píš"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    // Clears any selection left from before, so that a selected text can only come from the focus
    // change under test.
    edit->deselect();
    switch (how) {
    case 0:
        QTest::keyClick(before, Qt::Key_Tab);
        break;
    case 1:
        edit->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case 3:
        QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
        break;
    }
    QVERIFY(edit->hasFocus());
    // Compares two truth values: for the left press, anything short of the whole text selected
    // will do.
    QCOMPARE(edit->selectedText() == edit->text(), selectsAll);
}

void TestTEdit::comingBackIsNoArrival_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("arrives");

    QTest::newRow("a popup or menu closed") << Qt::PopupFocusReason << false;
    QTest::newRow("the window active again") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("back from the menu bar") << Qt::MenuBarFocusReason << false;
    QTest::newRow("Tab") << Qt::TabFocusReason << true;
    QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << true;
    QTest::newRow("a shortcut") << Qt::ShortcutFocusReason << true;
    QTest::newRow("by the program") << Qt::OtherFocusReason << true;
}

// Only a move from another control starts a new visit: the whole text
// selected and the undo history new. Coming back to the box goes on with
// the visit, its cursor and its undo.
void TestTEdit::comingBackIsNoArrival()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, arrives);

    TEdit edit;
    edit.setText(QStringLiteral("sem píš"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus(Qt::TabFocusReason);
    // Drops the selection made on arrival and puts the cursor at the end; otherwise "ab" would
    // replace the text instead of extending it.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    // The events are sent by hand, as this is how one reason after another can be tried without
    // real menus or window switches.
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(&edit, &out);
    QFocusEvent in(QEvent::FocusIn, reason);
    QApplication::sendEvent(&edit, &in);

    QCOMPARE(edit.Text(), QStringLiteral("sem píšab"));
    QCOMPARE(edit.selectedText(), arrives ? edit.Text() : QString());
    // A return leaves "ab" open to undo and the cursor behind it; an arrival selects all and
    // leaves nothing to undo.
    QCOMPARE(edit.isUndoAvailable(), !arrives);
    if (!arrives)
        QCOMPARE(edit.cursorPosition(), edit.Text().size());
}

QTEST_MAIN(TestTEdit)
#include "tst_tedit.moc"
