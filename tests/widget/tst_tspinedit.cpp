// SPDX-License-Identifier: MIT
#include "keystrokes.h"
#include "spineditform.h"
#include "tspinedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <limits>

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

// Maps a point 5 pixels from the left edge of the box, level with the middle of the arrow, into
// the arrow's coordinates. Its x is therefore negative: for an arrow starting at x = 35 it would
// be 5 - 35 = -30. Mouse events sent to the arrow with this point count as outside it.
QPoint BesideArrows(const Form &form, const QToolButton *arrow)
{
    // Over the text field, to the left of the arrow, in the arrow's coordinates.
    return arrow->mapFrom(form.spin, QPoint(5, arrow->geometry().center().y()));
}

} // namespace

// Checks the box from two sides: through its properties, and through keys and mouse in an active
// form with a control before and after it. The tests keep apart three things that are easily mixed
// up: the text as typed, the number read from it, and the moment at which the text is rewritten
// into the range. Each test builds its own widgets, so no value carries over.
class TestTSpinEdit : public QObject
{
    Q_OBJECT

private slots:
    void writesTheValueBounded_data();
    void writesTheValueBounded();
    void readsTheTextAsANumberOrMinValue_data();
    void readsTheTextAsANumberOrMinValue();
    void filtersTypedCharacters_data();
    void filtersTypedCharacters();
    void acceptsTheLocalesDecimalSeparator();
    void doesNotFilterPaste_data();
    void doesNotFilterPaste();
    void steps_data();
    void steps();
    void arrowStepsOnReleaseOverIt_data();
    void arrowStepsOnReleaseOverIt();
    void holdingAnArrowRepeats_data();
    void holdingAnArrowRepeats();
    void holdingStopsRepeatingOffTheArrow();
    void bringsANumberIntoRangeOnLeaving_data();
    void bringsANumberIntoRangeOnLeaving();
    void keepsTheTextWhenTheWindowDeactivates();
    void keepsTheTextForAPopup();
    void selectsAllOnFocus_data();
    void selectsAllOnFocus();
    void keepsTheGeometryItIsGiven();
    void heightFollowsTheFont();
};

void TestTSpinEdit::writesTheValueBounded_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");

    // 0 lies below the minimum, so the box must show 1.
    QTest::newRow("as stored: 0") << 200 << 1 << 0 << "1";
    QTest::newRow("inside") << 200 << 1 << 57 << "57";
    QTest::newRow("above") << 200 << 1 << 500 << "200";
    QTest::newRow("INT_MAX") << 200 << 1 << IntMax << "200";
    QTest::newRow("INT_MIN") << 200 << 1 << IntMin << "1";
    QTest::newRow("whole range") << IntMax << IntMin << IntMin << "-2147483648";
    // With the limits crossed, 7 is first cut to 5 by the maximum and then raised to 10 by the
    // minimum. The minimum has the last word. std::clamp is no substitute here, as its behaviour
    // is undefined when the lower bound exceeds the upper.
    QTest::newRow("MinValue above MaxValue wins") << 5 << 10 << 7 << "10";
}

void TestTSpinEdit::writesTheValueBounded()
{
    QFETCH(int, maximum);
    QFETCH(int, minimum);
    QFETCH(int, value);
    QFETCH(QString, shown);

    // In the order the stored layout applies them.
    TSpinEdit spin;
    spin.setProperty("MaxValue", maximum);
    spin.setProperty("MinValue", minimum);
    // The value comes last, when both limits are already in force.
    spin.setProperty("Value", value);
    QCOMPARE(spin.Text(), shown);
    QCOMPARE(spin.property("Value").toInt(), shown.toInt());
}

void TestTSpinEdit::readsTheTextAsANumberOrMinValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("inside") << "57" << 57;
    // Reading does not clamp. A number outside the limits is reported as it stands until a step or
    // leaving the box brings it into range.
    QTest::newRow("above, not clamped") << "500" << 500;
    QTest::newRow("below, not clamped") << "-5" << -5;
    QTest::newRow("plus sign") << "+12" << 12;
    QTest::newRow("leading spaces") << "  42" << 42;
    // 2 * 16 + 0 = 32; in the next row 1 * 16 + 15 = 31.
    QTest::newRow("hex $") << "$20" << 32;
    QTest::newRow("hex 0x") << "0x1f" << 31;
    // All 32 bits are set, which as a signed int is -1. Hex therefore reaches the upper half of
    // the unsigned range, while decimal stops at INT_MAX.
    QTest::newRow("hex, two's complement") << "$FFFFFFFF" << -1;
    QTest::newRow("INT_MAX") << "2147483647" << IntMax;
    QTest::newRow("INT_MIN") << "-2147483648" << IntMin;
    // From here on the text is no number, and the 1 expected is the minimum of the form, not a
    // digit picked out of the text.
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("sign alone") << "-" << 1;
    QTest::newRow("prefix alone") << "$" << 1;
    QTest::newRow("signed hex") << "-$5" << 1;
    QTest::newRow("fraction") << "1.5" << 1;
    QTest::newRow("trailing characters") << "12a" << 1;
    // Spaces are accepted in front of the number but not behind it.
    QTest::newRow("trailing space") << "12 " << 1;
    QTest::newRow("letters") << "abc" << 1;
    // One past the limit of int counts as no number at all: it neither wraps round to a negative
    // value nor stops at INT_MAX.
    QTest::newRow("past INT_MAX") << "2147483648" << 1;
    QTest::newRow("past INT_MIN") << "-2147483649" << 1;
}

void TestTSpinEdit::readsTheTextAsANumberOrMinValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);

    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, text);
    QCOMPARE(form.spin->Value(), value);
    // Asking for the value must leave the text alone, even when the text is no number.
    QCOMPARE(form.spin->Text(), text);
}

void TestTSpinEdit::filtersTypedCharacters_data()
{
    QTest::addColumn<QString>("text");
    // The keys are replayed in order on the starting text, with the cursor first put at its end.
    QTest::addColumn<KeyStrokes>("keys");
    QTest::addColumn<QString>("result");

    QTest::newRow("digits") << "" << KeyStrokes{Typed('0'), Typed('5'), Typed('9')} << "059";
    QTest::newRow("signs") << "" << KeyStrokes{Typed('+'), Typed('-')} << "+-";
    QTest::newRow("letter") << "12" << KeyStrokes{Typed('a')} << "12";
    QTest::newRow("capital letter") << "12" << KeyStrokes{Typed('X')} << "12";
    // The "$" is dropped although it is a valid prefix when read, and the digit after it still
    // goes in. Hex can get into the box by pasting but not by typing.
    QTest::newRow("dollar") << "" << KeyStrokes{Typed('$'), Typed('2')} << "2";
    QTest::newRow("space") << "1" << KeyStrokes{Typed(' '), Typed('2')} << "12";
    QTest::newRow("non-ASCII") << "1" << KeyStrokes{Typed(u'é'), Typed(u'č')} << "1";
    QTest::newRow("Return") << "12" << KeyStrokes{Return} << "12";
    QTest::newRow("keypad Enter") << "12" << KeyStrokes{KeypadEnter} << "12";
    QTest::newRow("Backspace") << "12" << KeyStrokes{Backspace} << "1";
    QTest::newRow("Delete") << "12" << KeyStrokes{Home, Delete} << "2";
    // Left puts the cursor between 1 and 2, so the 3 lands in the middle.
    QTest::newRow("arrow") << "12" << KeyStrokes{Left, Typed('3')} << "132";
    QTest::newRow("Ctrl+A") << "12" << KeyStrokes{Ctrl('A'), Typed('7')} << "7";
    // Here the event carries a plain "a" as its text along with Ctrl. A filter that looked at the
    // text alone would drop it as a letter, nothing would be selected, and the 7 would give "127".
    QTest::newRow("Ctrl+A as QTest sends it")
        << "12" << KeyStrokes{{Qt::Key_A, Qt::ControlModifier, "a"}, Typed('7')} << "7";
    // Copies "12", drops the selection by going to the end, and pastes behind it. The shortcuts
    // have to pass the filter for this to work.
    QTest::newRow("Ctrl+C, Ctrl+V")
        << "12" << KeyStrokes{Ctrl('A'), Ctrl('C'), End, Ctrl('V')} << "1212";
    QTest::newRow("Ctrl+X") << "12" << KeyStrokes{Ctrl('A'), Ctrl('X')} << "";
    QTest::newRow("Ctrl+Z") << "12" << KeyStrokes{End, Backspace, Ctrl('Z')} << "12";
}

void TestTSpinEdit::filtersTypedCharacters()
{
    QFETCH(QString, text);
    QFETCH(KeyStrokes, keys);
    QFETCH(QString, result);

    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, text);
    // Typed characters are appended, which the expected results assume.
    Press(End);
    // A dropped Enter never reaches the line edit, which would take it as
    // the end of editing.
    QSignalSpy returns(form.SpinText(), &QLineEdit::returnPressed);
    Press(keys);
    QCOMPARE(form.spin->Text(), result);
    // Checked on all rows, though it matters for Return and keypad Enter: an unchanged text alone
    // would not show that the key was stopped.
    QCOMPARE(returns.count(), 0);
}

void TestTSpinEdit::acceptsTheLocalesDecimalSeparator()
{
    const QLocale saved;
    // The default locale belongs to the whole process. The guard puts it back however the test
    // ends, including the early return of a failed check.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });

    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "");
    // The locale changes while the form is already on the screen, so the separator must be looked
    // up when the key arrives and not kept from construction.
    QLocale::setDefault(QLocale(QLocale::Czech));
    // Czech uses the comma, so the full stop is dropped and "1,5" remains.
    Press({Typed('1'), Typed(','), Typed('.'), Typed('5')});
    QCOMPARE(form.spin->Text(), "1,5");
    QLocale::setDefault(QLocale::c());
    // In the C locale it is the other way round: the comma is dropped and the full stop is
    // appended.
    Press({Typed(','), Typed('.')});
    QCOMPARE(form.spin->Text(), "1,5.");
}

// Each of these texts holds characters that would be dropped if typed, so an unchanged result
// means that pasting goes round the filter.
void TestTSpinEdit::doesNotFilterPaste_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("hex") << "$20";
    QTest::newRow("letters") << "abc";
    QTest::newRow("spaces") << " 1 2 ";
    QTest::newRow("non-ASCII") << "píš";
}

void TestTSpinEdit::doesNotFilterPaste()
{
    QFETCH(QString, text);

    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "");
    Paste(text);
    QCOMPARE(form.spin->Text(), text);
}

void TestTSpinEdit::steps_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");

    QTest::newRow("inside") << 1 << 200 << "57"
                            << "58"
                            << "56";
    // $20 is 32, and the result of a step is written in decimal whatever the notation before it.
    QTest::newRow("hex") << 1 << 200 << "$20"
                         << "33"
                         << "31";
    // The text reads as the minimum, 1. Up gives 2; down would give 0 and is held at 1.
    QTest::newRow("letters step from MinValue") << 1 << 200 << "abc"
                                                << "2"
                                                << "1";
    QTest::newRow("empty steps from MinValue") << 1 << 200 << ""
                                               << "2"
                                               << "1";
    QTest::newRow("fraction steps from MinValue") << 1 << 200 << "1.5"
                                                  << "2"
                                                  << "1";
    QTest::newRow("at MaxValue") << 1 << 200 << "200"
                                 << "200"
                                 << "199";
    QTest::newRow("at MinValue") << 1 << 200 << "1"
                                 << "2"
                                 << "1";
    // Both directions end at 200: 501 and 499 are each above the limit. A step from outside lands
    // on the nearest limit and does not move on from there.
    QTest::newRow("above") << 1 << 200 << "500"
                           << "200"
                           << "200";
    QTest::newRow("below") << 1 << 200 << "-5"
                           << "1"
                           << "1";
    // Adding 1 to INT_MAX in int would overflow before the limit could be applied, so the step has
    // to avoid that sum.
    QTest::newRow("INT_MAX above") << 1 << 200 << "2147483647"
                                   << "200"
                                   << "200";
    QTest::newRow("INT_MIN below") << 1 << 200 << "-2147483648"
                                   << "1"
                                   << "1";
    // With the whole range allowed no limit lies below INT_MAX to catch the step: up must stay put
    // and not wrap round to INT_MIN. The next row is the same at the other end.
    QTest::newRow("INT_MAX, whole range") << IntMin << IntMax << "2147483647"
                                          << "2147483647"
                                          << "2147483646";
    QTest::newRow("INT_MIN, whole range") << IntMin << IntMax << "-2147483648"
                                          << "-2147483647"
                                          << "-2147483648";
}

void TestTSpinEdit::steps()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QFETCH(QString, up);
    QFETCH(QString, down);

    Form form;
    // Set before the form is shown and before any text is typed, so that the steps work with the
    // limits of the row.
    form.spin->SetMinValue(minimum);
    form.spin->SetMaxValue(maximum);
    QVERIFY(ShowActive(form));

    // Types the starting text afresh for each way of stepping, so that one step does not build on
    // another. A failed check returns from the lambda only; the other ways are still tried, and
    // the message says which one went wrong.
    const auto checkStep = [&](const char *how, const auto &step, const QString &expected) {
        TypeIn(form, text);
        step();
        QVERIFY2(form.spin->Text() == expected,
                 qPrintable(QString("%1 gave \"%2\"").arg(how, form.spin->Text())));
    };
    // Keys and arrows are held to the same expected texts, so the two routes cannot drift apart.
    checkStep(
        "Up", [] { Press(Up); }, up);
    checkStep(
        "Down", [] { Press(Down); }, down);
    checkStep(
        "up arrow", [&] { QTest::mouseClick(form.Arrow("up"), Qt::LeftButton); }, up);
    checkStep(
        "down arrow", [&] { QTest::mouseClick(form.Arrow("down"), Qt::LeftButton); }, down);
}

void TestTSpinEdit::arrowStepsOnReleaseOverIt_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<bool>("releasedOver");
    QTest::addColumn<QString>("result");

    QTest::newRow("up, released over") << "up" << true << "11";
    QTest::newRow("down, released over") << "down" << true << "9";
    QTest::newRow("up, released beside") << "up" << false << "10";
    QTest::newRow("down, released beside") << "down" << false << "10";
}

void TestTSpinEdit::arrowStepsOnReleaseOverIt()
{
    QFETCH(QString, arrow);
    QFETCH(bool, releasedOver);
    QFETCH(QString, result);

    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "10");
    QToolButton *button = form.Arrow(arrow);
    QTest::mousePress(button, Qt::LeftButton);
    // The press alone must not step. The step belongs to the release, so that sliding off the
    // arrow can still call it off.
    QCOMPARE(form.spin->Text(), "10");
    QTest::mouseRelease(button, Qt::LeftButton, {},
                        releasedOver ? button->rect().center() : BesideArrows(form, button));
    QCOMPARE(form.spin->Text(), result);
}

void TestTSpinEdit::holdingAnArrowRepeats_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("step");

    QTest::newRow("up") << "up" << 1;
    QTest::newRow("down") << "down" << -1;
}

void TestTSpinEdit::holdingAnArrowRepeats()
{
    QFETCH(QString, arrow);
    QFETCH(int, step);

    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "100");
    QToolButton *button = form.Arrow(arrow);
    // The first repeat comes after 400 ms and the next ones every 100 ms; the timeouts of 2000 ms
    // below leave room for a slow machine.
    QCOMPARE(button->autoRepeatDelay(), 400);
    QCOMPARE(button->autoRepeatInterval(), 100);

    QTest::mousePress(button, Qt::LeftButton);
    // Nothing has changed right after the press, so the first change seen below comes from a
    // repeat.
    QCOMPARE(form.spin->Value(), 100);
    QTRY_COMPARE_WITH_TIMEOUT(form.spin->Value(), 100 + step, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(form.spin->Value(), 100 + 3 * step, 2000);

    // The release over the arrow is a click of its own.
    const int held = form.spin->Value();
    QTest::mouseRelease(button, Qt::LeftButton);
    // If three repeats were seen going up, held is 103 and the release makes it 104.
    QCOMPARE(form.spin->Value(), held + step);
}

void TestTSpinEdit::holdingStopsRepeatingOffTheArrow()
{
    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "100");
    QToolButton *up = form.Arrow("up");

    QTest::mousePress(up, Qt::LeftButton);
    // Waits for the first repeat, so that repeating is known to be under way before the pointer
    // leaves.
    QTRY_COMPARE_WITH_TIMEOUT(form.spin->Value(), 101, 2000);
    // Off the arrow the button is no longer down, which is what stops its
    // repeating; back on it, the repeats start again.
    QTest::mouseMove(up, BesideArrows(form, up));
    QVERIFY(!up->isDown());
    // Taken after the pointer has left, so the value one higher below can only come from the
    // repeats that start on return.
    const int off = form.spin->Value();
    QTest::mouseMove(up, up->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(form.spin->Value(), off + 1, 2000);

    QTest::mouseMove(up, BesideArrows(form, up));
    const int released = form.spin->Value();
    QTest::mouseRelease(up, Qt::LeftButton, {}, BesideArrows(form, up));
    // Released beside the arrow there is no closing step, unlike the release over it in
    // holdingAnArrowRepeats.
    QCOMPARE(form.spin->Value(), released);
}

void TestTSpinEdit::bringsANumberIntoRangeOnLeaving_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("above") << "500"
                           << "200";
    QTest::newRow("below") << "-5"
                           << "1";
    QTest::newRow("INT_MIN") << "-2147483648"
                             << "1";
    // $FFFF is 65535, above 200, so the text is replaced, and the replacement is decimal.
    QTest::newRow("hex above, rewritten as decimal") << "$FFFF"
                                                     << "200";
    // $20 is 32 and lies in range. Only a number that is out of range is rewritten, so notation,
    // sign and leading zeros survive.
    QTest::newRow("hex inside stays as typed") << "$20"
                                               << "$20";
    QTest::newRow("inside stays as typed") << "+007"
                                           << "+007";
    // Text that is no number stays too, although Value() reads it as the minimum. Leaving the box
    // does not put that minimum in its place.
    QTest::newRow("letters") << "abc"
                             << "abc";
    QTest::newRow("fraction") << "1.5"
                              << "1.5";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTSpinEdit::bringsANumberIntoRangeOnLeaving()
{
    QFETCH(QString, text);
    QFETCH(QString, result);

    Form form;
    QVERIFY(ShowActive(form));
    // Types the text again before each way of leaving, as the one before may have rewritten it.
    // The focus check makes sure that the box was really left; otherwise an unchanged text would
    // prove nothing.
    const auto leaveBy = [&](const char *how, const auto &leave) {
        TypeIn(form, text);
        leave();
        QVERIFY(!form.SpinText()->hasFocus());
        QVERIFY2(form.spin->Text() == result,
                 qPrintable(QString("%1 left \"%2\"").arg(how, form.spin->Text())));
    };
    leaveBy("Tab", [] { Press({Qt::Key_Tab, Qt::NoModifier, "\t"}); });
    leaveBy("Shift+Tab", [] { Press({Qt::Key_Backtab, Qt::ShiftModifier, ""}); });
    leaveBy("a click", [&] { QTest::mouseClick(form.after, Qt::LeftButton); });
    leaveBy("setFocus", [&] { form.before->setFocus(); });
}

void TestTSpinEdit::keepsTheTextWhenTheWindowDeactivates()
{
    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "500");

    QWidget other;
    other.setGeometry(500, 300, 100, 100);
    // Activating a second window takes the focus away without moving it to another control of the
    // form, so 500 must stay although it is above the limit.
    QVERIFY(ShowActive(other));
    QVERIFY(!form.SpinText()->hasFocus());
    QCOMPARE(form.spin->Text(), "500");

    // Back in the window, leaving for another of its controls still counts.
    QVERIFY(ShowActive(form));
    QVERIFY(form.SpinText()->hasFocus());
    QCOMPARE(form.spin->Text(), "500");
    // A move inside the form is the real leaving, and now 500 becomes 200.
    form.after->setFocus();
    QCOMPARE(form.spin->Text(), "200");
}

void TestTSpinEdit::keepsTheTextForAPopup()
{
    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "500");

    QMenu menu;
    menu.addAction("Paste");
    menu.popup(form.mapToGlobal(QPoint(256, 60)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Makes sure that the menu is really open as a popup. Without it the text would be unchanged
    // for the wrong reason.
    QCOMPARE(QApplication::activePopupWidget(), &menu);
    QCOMPARE(form.spin->Text(), "500");
    menu.close();
    QCOMPARE(form.spin->Text(), "500");
}

void TestTSpinEdit::selectsAllOnFocus_data()
{
    // Names the branch taken in the test. The names "up" and "down" are also handed on to find the
    // arrow.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("after");

    QTest::newRow("Tab") << "Tab" << true << "123";
    QTest::newRow("Shift+Tab") << "Shift+Tab" << true << "123";
    QTest::newRow("setFocus on the box") << "setFocus" << true << "123";
    QTest::newRow("up arrow press") << "up" << true << "123";
    QTest::newRow("down arrow press") << "down" << true << "123";
    // The step the click makes rewrites the text, which stays selected, so
    // what is typed next replaces it.
    QTest::newRow("up arrow click") << "up click" << true << "124";
    QTest::newRow("down arrow click") << "down click" << true << "122";
    // The one way that selects nothing: the click places the cursor instead.
    QTest::newRow("left click into the text") << "click" << false << "123";
}

void TestTSpinEdit::selectsAllOnFocus()
{
    QFETCH(QString, how);
    QFETCH(bool, selected);
    QFETCH(QString, after);

    Form form;
    QVERIFY(ShowActive(form));
    TypeIn(form, "123");
    QLineEdit *text = form.SpinText();

    // Each branch first puts the focus on another control, so that what follows is an arrival at
    // the box and not a change within it.
    if (how == "Tab") {
        form.before->setFocus();
        Press({Qt::Key_Tab, Qt::NoModifier, "\t"});
    } else if (how == "Shift+Tab") {
        form.after->setFocus();
        Press({Qt::Key_Backtab, Qt::ShiftModifier, ""});
    } else if (how == "setFocus") {
        form.before->setFocus();
        form.spin->setFocus();
    } else if (how == "click") {
        form.before->setFocus();
        // Through the window, so that the application sees the button held.
        const QPoint inText = text->mapTo(&form, text->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, inText);
    } else if (how.endsWith(" click")) {
        form.before->setFocus();
        // The first word names the arrow: "up click" gives "up".
        QTest::mouseClick(form.Arrow(how.section(u' ', 0, 0)), Qt::LeftButton);
    } else {
        form.before->setFocus();
        // Pressed and not released, so the focus arrives but no step is made and the text stays
        // "123".
        QTest::mousePress(form.Arrow(how), Qt::LeftButton);
    }

    // The line edit inside has to hold the focus while the box reports it as its own, so that code
    // which asks or focuses the box need not know about the inner widget.
    QVERIFY(text->hasFocus());
    QVERIFY(form.spin->hasFocus());
    QCOMPARE(form.spin->Text(), after);
    QCOMPARE(text->selectedText(), selected ? after : "");
}

void TestTSpinEdit::keepsTheGeometryItIsGiven()
{
    Form form;
    QVERIFY(ShowActive(form));
    // The box keeps a size of 49 by 25. Inside it x runs from 0 to 48 and y from 0 to 24, and
    // since QRect::right() and bottom() name the last pixel inside, the edges below are 48 and 24.
    QCOMPARE(form.spin->geometry(), QRect(256, 32, 49, 25));

    const QRect text = form.SpinText()->geometry();
    const QRect up = form.Arrow("up")->geometry();
    const QRect down = form.Arrow("down")->geometry();
    QVERIFY2(text.width() >= 30, qPrintable(QString::number(text.width())));
    QCOMPARE(text.height(), 25);
    // Stacked at the right edge, beside the text field and filling the height.
    QVERIFY(up.left() > text.right());
    QCOMPARE(up.right(), 48);
    QCOMPARE(down.right(), 48);
    QCOMPARE(up.top(), 0);
    // The lower arrow starts on the pixel row after the upper one, with neither gap nor overlap.
    QCOMPARE(down.top(), up.bottom() + 1);
    QCOMPARE(down.bottom(), 24);
    QVERIFY(up.width() >= 10 && up.width() <= 16);
    // An arrow that took the focus would draw it away from the text field, and pressing it would
    // count as leaving the box.
    QCOMPARE(form.Arrow("up")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form.Arrow("down")->focusPolicy(), Qt::NoFocus);
}

void TestTSpinEdit::heightFollowsTheFont()
{
    Form form;
    QVERIFY(ShowActive(form));
    const QFontMetrics metrics(form.font());
    // The height of the default font differs between systems, so the exact hint is checked only
    // where a line is 13 pixels high.
    if (metrics.height() == 13)
        QCOMPARE(form.spin->sizeHint().height(), 22);

    // At its hinted height, the text field shows a whole line.
    for (int pixels : {8, 13, 30}) {
        QFont font = form.font();
        font.setPixelSize(pixels);
        form.spin->setFont(font);
        // The hint is taken after the font was set, so a height worked out once at construction
        // would fail at 30 pixels.
        form.spin->resize(form.spin->sizeHint());
        QLineEdit *text = form.SpinText();
        const QMargins margins = text->textMargins();
        const int room = text->height() - margins.top() - margins.bottom() - 4;
        // Measured with the font of the line edit, the widget that draws the text; the message
        // gives the pixel size and the room that was found.
        QVERIFY2(room >= text->fontMetrics().height(),
                 qPrintable(QString("%1 px: %2").arg(pixels).arg(room)));
        QVERIFY(form.spin->sizeHint().height() < 2 * text->fontMetrics().height() + 9);
    }
}

QTEST_MAIN(TestTSpinEdit)
#include "tst_tspinedit.moc"
