// SPDX-License-Identifier: MIT
#include "check.h"
#include "childprocess.h"
#include "mismatchartifacts.h"
#include "scratch.h"
#include "script.h"
#include "swatchcheck.h"
#include "timeouts.h"
#include "virtualscreen.h"
#include "windowdriver.h"
#include "windowlayout.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// The text box is easier to see in a picture with letters of some size.
const Script heightForty = {Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("40"))};

// In the list as it opens on clMaroon, the standard colours after it; each
// has a swatch no other row or part of the list shares.
const QList<QColor> listedSwatches = {QColor(0, 128, 0), QColor(128, 128, 0), QColor(0, 0, 128),
                                      QColor(128, 0, 128), QColor(0, 128, 128)};
const QColor maroon(128, 0, 0);

QRect Scaled(const QRect &rect, double scale)
{
    return {rect.topLeft() * scale, rect.size() * scale};
}

// The part of a screenshot that shows a swatch, kept for a person to look at
// when it does not line up.
QString SwatchProblem(const QImage &part, const QColor &colour, const QString &where)
{
    const QString problem = SwatchLinesUp(part, colour);
    if (problem.isEmpty())
        return {};
    const QString saved = ArtifactPath(where);
    part.save(saved);
    return QStringLiteral("%1: %2; saved %3").arg(where, problem, saved);
}

} // namespace

// The controls as a person uses them, on the real window: what the focus
// does when a menu closes or the window is left and found again, the colour
// box's open list, and how the window and its swatches look at other
// densities and on a small screen.
class TestControlsE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typingGoesOn_data();
    void typingGoesOn() { Perform(); }
    void openListTypeAhead_data();
    void openListTypeAhead() { Perform(); }
    void swatchesLineUp_data();
    void swatchesLineUp();
    void windowWhollyOnTheScreen_data();
    void windowWhollyOnTheScreen();

private:
    void Perform();

    std::unique_ptr<VirtualScreen> screen_;
};

void TestControlsE2E::initTestCase()
{
    QVERIFY2(Scratch().isValid(), qPrintable(Scratch().errorString()));
    // Room for a window at twice the density, whose list must fit below it.
    screen_ = std::make_unique<VirtualScreen>(CleanEnvironment(), QStringLiteral("2560x2048x24"));
    CHECK(screen_->Start(Scratch().filePath(QStringLiteral("xvfb.log"))));
}

void TestControlsE2E::cleanupTestCase()
{
    screen_.reset();
}

void TestControlsE2E::Perform()
{
    QFETCH(Script, script);
    Window window(*screen_);
    CHECK(window.Open());
    RunScript(window, script);
}

// A popup closing and the window becoming active again are no arrival at
// the box: the cursor, the selection and the undo history stay as they were.
// The menu is worked by its items' underlined letters, in Slovak as the
// window speaks it: V&ložiť pastes, &Späť undoes.
void TestControlsE2E::typingGoesOn_data()
{
    QTest::addColumn<Script>("script");

    const QString start = QStringLiteral("sem píš");
    QTest::newRow("text box, Paste from its menu")
        << heightForty + Script{ClickAt(endOfTextBox),
                                Type(QStringLiteral("abc")),
                                OnClipboard(QStringLiteral("ZZ")),
                                RightClickAt(endOfTextBox),
                                Keys(QStringLiteral("l")),
                                PressAndSee(Press::AltT, {.text = start + "abcZZ", .height = 40},
                                            Picture{.text = QStringLiteral("ZZ"), .height = 40})};
    QTest::newRow("text box, Undo from its menu")
        << heightForty + Script{ClickAt(endOfTextBox), Type(QStringLiteral(" hello")),
                                RightClickAt(endOfTextBox), Keys(QStringLiteral("s")),
                                PressAndSee(Press::AltT, {.text = start, .height = 40},
                                            Picture{.text = start + " hello", .height = 40})};
    QTest::newRow("text box, Ctrl+Z after its menu")
        << heightForty + Script{ClickAt(endOfTextBox), Type(QStringLiteral(" hello")),
                                RightClickAt(endOfTextBox), Keys(QStringLiteral("Escape ctrl+z")),
                                PressAndSee(Press::AltT, {.text = start, .height = 40},
                                            Picture{.text = start + " hello", .height = 40})};
    QTest::newRow("text box, another program's window")
        << heightForty + Script{ClickAt(endOfTextBox), Type(QStringLiteral("X")),
                                LeaveAndComeBack(), Type(QStringLiteral("Y")),
                                PressAndSee(Press::AltT, {.text = start + "XY", .height = 40},
                                            Picture{.text = QStringLiteral("Y"), .height = 40})};
    QTest::newRow("size box, Paste from its menu")
        << Script{ClickAt(endOfSizeBox),
                  Type(QStringLiteral("2")),
                  OnClipboard(QStringLiteral("7")),
                  RightClickAt(endOfSizeBox),
                  Keys(QStringLiteral("l")),
                  PressAndSee(Press::AltT, {.height = 127}, Picture{.height = 7})};
    QTest::newRow("size box, another program's window") << Script{
        ClickAt(endOfSizeBox), Type(QStringLiteral("2")), LeaveAndComeBack(),
        Type(QStringLiteral("3")), PressAndSee(Press::AltT, {.height = 123}, Picture{.height = 3})};
}

// The open list chooses as the closed box does: the first identifier that
// begins with the letters typed so far, Backspace taking one off, Enter
// choosing the entry highlighted.
void TestControlsE2E::openListTypeAhead_data()
{
    QTest::addColumn<Script>("script");

    const Script openList = heightForty + Script{Keys(QStringLiteral("Tab alt+Down"))};
    const auto chosen = [](const char *colour, const char *instead) {
        return PressAndSee(Press::AltT, {.height = 40, .color = QString::fromLatin1(colour)},
                           Picture{.height = 40, .color = QString::fromLatin1(instead)});
    };
    QTest::newRow("clb") << openList + Script{Type(QStringLiteral("clb")),
                                              Keys(QStringLiteral("Return")),
                                              chosen("clBlack", "clBlue")};
    QTest::newRow("clbu, Backspace")
        << openList + Script{Keys(QStringLiteral("c l b u BackSpace Return")),
                             chosen("clBlack", "clBlue")};
    // The letters only highlight an entry; Escape leaves the one chosen before.
    QTest::newRow("clb, Escape") << openList + Script{Type(QStringLiteral("clb")),
                                                      Keys(QStringLiteral("Escape")),
                                                      chosen("clMaroon", "clBlack")};
    // The entry the list opens on is the first that begins with "clm".
    QTest::newRow("clm on clMaroon")
        << openList + Script{Type(QStringLiteral("clm")), Keys(QStringLiteral("Return")),
                             chosen("clMaroon", "clMoneyGreen")};
}

void TestControlsE2E::swatchesLineUp_data()
{
    QTest::addColumn<double>("scale");

    for (const double scale : {1.0, 1.25, 1.5, 2.0})
        QTest::addRow("factor %g", scale) << scale;
}

// At every density each swatch is a rectangle of its colour inside an
// outline all round, in the closed box and in the open list alike.
void TestControlsE2E::swatchesLineUp()
{
    QFETCH(double, scale);
    Window window(*screen_);
    CHECK(window.Open(scale));

    // The swatch is at the box's left; the rest is the arrow and its frame.
    const QRect swatchColumn(colourBox.left(), colourBox.top(), 22, colourBox.height());
    QImage shot;
    CHECK(window.Grab(shot));
    CHECK(SwatchProblem(shot.copy(Scaled(swatchColumn, scale)), maroon, QStringLiteral("box")));

    CHECK(window.Keys(QStringLiteral("Tab Tab Tab alt+Down")));
    QRect geometry;
    CHECK(window.Geometry(geometry));
    // Below the box, with room for the list's eight rows and its frame.
    const QRect list = Scaled(QRect(swatchColumn.left(), colourBox.bottom() + 1,
                                    swatchColumn.width(), 8 * 16 + 12),
                              scale)
                           .translated(geometry.topLeft());
    QImage screen;
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(50);
        CHECK(window.GrabScreen(screen));
    } while (!SwatchLinesUp(screen.copy(list), listedSwatches.constLast()).isEmpty() &&
             clock.elapsed() < toolTimeoutMs);
    for (const QColor &colour : listedSwatches)
        CHECK(SwatchProblem(screen.copy(list), colour, QStringLiteral("open list")));
}

void TestControlsE2E::windowWhollyOnTheScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("position");

    // Where it fits, the window opens where it was designed.
    QTest::newRow("factor 1") << 1.0 << QPoint(204, 145);
    // 1010 x 690 pixels would end at 1418 x 980: it moves left and up just
    // enough for its outer 521 x 378, frame included, to end at the screen's
    // edge, 640 x 512 in the window's own pixels.
    QTest::newRow("factor 2") << 2.0 << QPoint((640 - 521) * 2, (512 - 378) * 2);
}

void TestControlsE2E::windowWhollyOnTheScreen()
{
    QFETCH(double, scale);
    QFETCH(QPoint, position);
    VirtualScreen small(CleanEnvironment(), QStringLiteral("1280x1024x24"));
    CHECK(small.Start(Scratch().filePath(QStringLiteral("small-xvfb.log"))));
    Window window(small);
    CHECK(window.Open(scale));
    QRect geometry;
    CHECK(window.Geometry(geometry));
    QVERIFY2(QRect(0, 0, 1280, 1024).contains(geometry),
             qPrintable(QStringLiteral("the window lies at %1,%2, %3 x %4")
                            .arg(geometry.x())
                            .arg(geometry.y())
                            .arg(geometry.width())
                            .arg(geometry.height())));
    QCOMPARE(geometry.topLeft(), position);
}

QTEST_GUILESS_MAIN(TestControlsE2E)

#include "tst_controls_e2e.moc"
