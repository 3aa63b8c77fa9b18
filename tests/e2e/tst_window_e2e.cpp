// SPDX-License-Identifier: MIT
#include "check.h"
#include "childprocess.h"
#include "fontconfiguration.h"
#include "mismatchartifacts.h"
#include "picturecomparison.h"
#include "renderedpicture.h"
#include "residentmemory.h"
#include "scratch.h"
#include "script.h"
#include "timeouts.h"
#include "virtualscreen.h"
#include "windowdriver.h"
#include "windowlayout.h"
#include "xserver.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace {

// Typed as a person with a Slovak keyboard types it.
const QString withDiacritics = QStringLiteral("Ťažký kôň");

} // namespace

class TestWindowE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstPress_data();
    void firstPress() { Perform(); }
    void emptySizeBox_data();
    void emptySizeBox() { Perform(); }
    void sizeOutOfRange_data();
    void sizeOutOfRange() { Perform(); }
    void sizeBoxText_data();
    void sizeBoxText() { Perform(); }
    void colourTypeAhead_data();
    void colourTypeAhead() { Perform(); }
    void secondPress_data();
    void secondPress() { Perform(); }
    void denseScreen_data();
    void denseScreen();

    void windowAtStart();
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void closingEndsTheProgram();
    void noDisplay_data();
    void noDisplay();
    void screenshot();

    void soak();
    void longPaste();
    void pastedControlCharacters_data();
    void pastedControlCharacters();
    void sizeBoxEdges_data();
    void sizeBoxEdges() { Perform(); }
    void arialUnavailable();
    void noFontAtAll();

private:
    void Perform();
    QString WindowAtStart(const QStringList &locale, QImage &image);

    std::unique_ptr<VirtualScreen> screen_;
    // Screenshots of the window at start, by the locale it was started under.
    QHash<QString, QImage> windowsAtStart_;
};

void TestWindowE2E::initTestCase()
{
    QVERIFY2(Scratch().isValid(), qPrintable(Scratch().errorString()));
    // A 1280x1024 screen at twice the density, so a window scaled for it
    // still lies wholly on it: a screenshot leaves out what is off the screen.
    screen_ = std::make_unique<VirtualScreen>(CleanEnvironment(), QStringLiteral("2560x2048x24"));
    CHECK(screen_->Start(Scratch().filePath(QStringLiteral("xvfb.log"))));
    CHECK(AddKeys(screen_->Display(), withDiacritics));
}

void TestWindowE2E::cleanupTestCase()
{
    screen_.reset();
}

// Runs the row's script in a fresh window.
void TestWindowE2E::Perform()
{
    QFETCH(Script, script);
    Window window(*screen_);
    CHECK(window.Open());
    RunScript(window, script);
}

void TestWindowE2E::firstPress_data()
{
    QTest::addColumn<Script>("script");

    // The stored layout says 0 for the size box, below its range.
    const Picture atStart;
    const Picture storedSize{.height = 0};
    // The button has the focus at start, so its own keys press it.
    QTest::newRow("click") << Script{PressAndSee(Press::Click, atStart, storedSize)};
    QTest::newRow("typing T") << Script{PressAndSee(Press::LetterT, atStart, storedSize)};
    QTest::newRow("Space") << Script{PressAndSee(Press::Space, atStart, storedSize)};
    QTest::newRow("Enter") << Script{PressAndSee(Press::Enter, atStart, storedSize)};
}

void TestWindowE2E::emptySizeBox_data()
{
    QTest::addColumn<Script>("script");

    // Tab selects the whole "1", so BackSpace leaves the box empty. An empty
    // box reads as its least value; whether it stays empty shows in what a 7
    // typed at its end makes of it afterwards.
    const Step empty = Keys(QStringLiteral("Tab Tab BackSpace"));
    const Step seven = Type(QStringLiteral("7"));
    const Step pressSeven = PressAndSee(Press::AltT, {.height = 7}, Picture{.height = 17});
    QTest::newRow("click") << Script{empty, PressAndSee(Press::Click, {}, Picture{.height = 0}),
                                     Keys(QStringLiteral("Tab Tab End")), seven, pressSeven};
    QTest::newRow("Alt+T") << Script{empty, PressAndSee(Press::AltT, {}, Picture{.height = 0}),
                                     Keys(QStringLiteral("End")), seven, pressSeven};
}

void TestWindowE2E::sizeOutOfRange_data()
{
    QTest::addColumn<Script>("script");

    // A click takes the focus from the size box, which then brings its number
    // into range before the button reads it; Alt+T leaves the focus where it is.
    const Step toSize = Keys(QStringLiteral("Tab Tab"));
    QTest::newRow("500, click, then Alt+T")
        << Script{toSize, Type(QStringLiteral("500")),
                  PressAndSee(Press::Click, {.height = 200}, Picture{.height = 500}),
                  // Only the colour changes, so the second picture differs from
                  // the first and shows the 200 the box now holds.
                  Keys(QStringLiteral("Tab Tab Tab")), Type(QStringLiteral("cln")),
                  PressAndSee(Press::AltT, {.height = 200, .color = QStringLiteral("clNavy")},
                              Picture{.height = 500, .color = QStringLiteral("clNavy")})};
    // Tab takes the focus away as a click does.
    QTest::newRow("500, Tab, Alt+T")
        << Script{toSize, Type(QStringLiteral("500")), Keys(QStringLiteral("Tab")),
                  PressAndSee(Press::AltT, {.height = 200}, Picture{.height = 500})};
    const struct
    {
        const char *name;
        const char *typed;
        Press press;
        int height;
        int instead;
    } rows[] = {
        {"500, Alt+T", "500", Press::AltT, 500, 200}, {"201, click", "201", Press::Click, 200, 201},
        {"-5, Alt+T", "-5", Press::AltT, -5, 1},      {"-5, click", "-5", Press::Click, 1, -5},
        {"0, Alt+T", "0", Press::AltT, 0, 1},         {"0, click", "0", Press::Click, 1, 0},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << Script{
            toSize, Type(QString::fromLatin1(row.typed)),
            PressAndSee(row.press, {.height = row.height}, Picture{.height = row.instead})};
}

void TestWindowE2E::sizeBoxText_data()
{
    QTest::addColumn<Script>("script");

    // Tab selects the box's whole text, which the paste or typing replaces.
    const Step toSize = Keys(QStringLiteral("Tab Tab"));
    const auto click = [](int height, int instead) {
        return PressAndSee(Press::Click, {.height = height}, Picture{.height = instead});
    };
    QTest::newRow("pasted $20") << Script{toSize, Paste(QStringLiteral("$20")), click(32, 20)};
    // Typing refuses the $, leaving a decimal 20.
    QTest::newRow("typed $20") << Script{toSize, Type(QStringLiteral("$20")), click(20, 32)};
    // Text that is no number counts as the least value, and steps from it.
    QTest::newRow("pasted abc") << Script{toSize, Paste(QStringLiteral("abc")), click(1, 0)};
    QTest::newRow("pasted abc, Up")
        << Script{toSize, Paste(QStringLiteral("abc")), Keys(QStringLiteral("Up")), click(2, 1)};
    QTest::newRow("pasted abc, up arrow")
        << Script{toSize, Paste(QStringLiteral("abc")), ClickAt(upArrow), click(2, 1)};
    QTest::newRow("pasted abc, down arrow")
        << Script{toSize, Paste(QStringLiteral("abc")), ClickAt(downArrow), click(1, 0)};
    QTest::newRow("pasted abc, Down, Alt+T")
        << Script{toSize, Paste(QStringLiteral("abc")), Keys(QStringLiteral("Down")),
                  PressAndSee(Press::AltT, {.height = 1}, Picture{.height = 0})};
}

void TestWindowE2E::colourTypeAhead_data()
{
    QTest::addColumn<Script>("script");

    // Tall enough for the front copy's colour to fill more than a few pixels.
    const Step tall = Type(QStringLiteral("40"));
    const struct
    {
        const char *typed;
        const char *color;
    } rows[] = {{"clr", "clRed"}, {"clsi", "clSilver"}, {"CLSK", "clSkyBlue"}, {"clb", "clBlack"}};
    for (const auto &row : rows)
        QTest::addRow("%s", row.typed) << Script{
            Keys(QStringLiteral("Tab Tab")), tall, Keys(QStringLiteral("Tab")),
            Type(QString::fromLatin1(row.typed)),
            PressAndSee(Press::Click, {.height = 40, .color = QString::fromLatin1(row.color)},
                        Picture{.height = 40})};
}

void TestWindowE2E::secondPress_data()
{
    QTest::addColumn<Script>("script");

    // A first picture tall enough that anything left of it would show.
    const Picture first{.height = 60};
    const Step toSize = Keys(QStringLiteral("Tab Tab"));
    const Step sixty = Type(QStringLiteral("60"));
    QTest::newRow("Brulomka, by clicks")
        << Script{toSize,
                  sixty,
                  PressAndSee(Press::Click, first),
                  Keys(QStringLiteral("Tab")),
                  Type(QStringLiteral("Brulomka")),
                  PressAndSee(Press::Click, {.text = QStringLiteral("Brulomka"), .height = 60})};
    QTest::newRow("with diacritics, by Alt+T")
        << Script{toSize,
                  sixty,
                  PressAndSee(Press::AltT, first),
                  Keys(QStringLiteral("shift+Tab")),
                  Type(withDiacritics),
                  PressAndSee(Press::AltT, {.text = withDiacritics, .height = 60})};
    // A click in the text box does not select its text, Ctrl+A does.
    QTest::newRow("shorter, select all")
        << Script{toSize,
                  sixty,
                  PressAndSee(Press::Click, first),
                  ClickAt(insideTextBox),
                  Keys(QStringLiteral("ctrl+a")),
                  Type(QStringLiteral("a")),
                  PressAndSee(Press::Click, {.text = QStringLiteral("a"), .height = 60})};
}

void TestWindowE2E::denseScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<Script>("script");

    const QString text = QStringLiteral("Ťažký");
    // At 1.5 the window and the picture end on half pixels, which Qt and
    // brulomka-render both round up.
    const struct
    {
        const char *name;
        double scale;
        QSize windowSize;
    } rows[] = {{"factor 2", 2, {1010, 690}}, {"factor 1.5", 1.5, {758, 518}}};
    for (const auto &row : rows)
        QTest::newRow(row.name)
            << row.scale
            << row.windowSize
            // The button has the focus at start; Tab takes it to the text box.
            << Script{
                   Keys(QStringLiteral("Tab ctrl+a")), Type(text), Keys(QStringLiteral("Tab")),
                   Type(QStringLiteral("40")),
                   // Tall letters with diacritics, whose curves a blown-up
                   // picture draws in coarse steps.
                   PressAndSee(
                       Press::AltT, {.text = text, .height = 40, .scale = row.scale},
                       Picture{.text = text, .height = 40, .scale = row.scale, .enlarged = true})};
}

// The whole window grows with the screen's density, and the picture is drawn
// at the screen's own resolution rather than enlarged.
void TestWindowE2E::denseScreen()
{
    QFETCH(double, scale);
    QFETCH(QSize, windowSize);
    QFETCH(Script, script);
    Window window(*screen_);
    CHECK(window.Open(scale));
    QRect geometry;
    CHECK(window.Geometry(geometry));
    QCOMPARE(geometry.size(), windowSize);
    RunScript(window, script);
}

void TestWindowE2E::windowAtStart()
{
    Window window(*screen_);
    CHECK(window.Open());

    const ToolRun name = window.Xdotool({"getwindowname", window.Id()});
    CHECK(name.Problem());
    QCOMPARE(QString::fromUtf8(name.standardOutput), QStringLiteral("Brulomka\n"));

    QRect geometry;
    CHECK(window.Geometry(geometry));
    QCOMPARE(geometry.topLeft(), QPoint(204, 145));
    QCOMPARE(geometry.size(), QSize(505, 345));

    QImage picture;
    CHECK(window.GrabPicture(picture));
    const QImage white = window.WhitePicture();
    // Not QVERIFY2, which would build its message, and save the images, either way.
    if (!Same(picture, white))
        QFAIL(qPrintable(QStringLiteral("%1 pixels of the picture area are not white; saved %2")
                             .arg(DifferingPixels(picture, white))
                             .arg(SaveMismatch(QStringLiteral("picture"), picture, white))));
}

QString TestWindowE2E::WindowAtStart(const QStringList &locale, QImage &image)
{
    const QString key = locale.join(u' ');
    if (const auto seen = windowsAtStart_.constFind(key); seen != windowsAtStart_.cend()) {
        image = *seen;
        return {};
    }
    Window window(*screen_);
    if (QString problem = window.Open(1, locale); !problem.isEmpty())
        return problem;
    if (QString problem = window.Grab(image); !problem.isEmpty())
        return problem;
    windowsAtStart_.insert(key, image);
    return {};
}

void TestWindowE2E::languageFollowsTheLocale_data()
{
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<bool>("english");

    QTest::newRow("sk_SK") << QStringList{"LANG=sk_SK.UTF-8"} << false;
    QTest::newRow("de_DE falls back") << QStringList{"LANG=de_DE.UTF-8"} << false;
    QTest::newRow("C") << QStringList{"LANG=C"} << false;
    QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << true;
    QTest::newRow("LANGUAGE=en over sk_SK")
        << QStringList{"LANGUAGE=en", "LANG=sk_SK.UTF-8"} << true;
}

// The real program shows its English window where the locale asks for
// English, and elsewhere the Slovak one that every other case here sees under
// the C.UTF-8 locale. Which texts each one holds, the window tests check.
void TestWindowE2E::languageFollowsTheLocale()
{
    QFETCH(QStringList, locale);
    QFETCH(bool, english);

    QImage slovak;
    CHECK(WindowAtStart({}, slovak));
    QImage inEnglish;
    CHECK(WindowAtStart({QStringLiteral("LC_ALL=en_US.UTF-8")}, inEnglish));
    QVERIFY2(!Same(slovak, inEnglish), "the English window looks like the Slovak one");
    QImage seen;
    CHECK(WindowAtStart(locale, seen));
    if (!Same(seen, english ? inEnglish : slovak))
        QFAIL(qPrintable(
            QStringLiteral("the window is not the %1 one; saved %2")
                .arg(english ? QStringLiteral("English") : QStringLiteral("Slovak"),
                     SaveMismatch(QStringLiteral("window"), seen, english ? inEnglish : slovak))));
}

// As a window manager's close button would; xdotool has no command that asks
// a window to close, only ones that destroy it or kill its program.
void TestWindowE2E::closingEndsTheProgram()
{
    Window window(*screen_);
    CHECK(window.Open());
    CHECK(window.Close());
}

void TestWindowE2E::noDisplay_data()
{
    QTest::addColumn<QString>("display");

    QTest::newRow("no DISPLAY") << QString();
    // A display number no X server listens on.
    QTest::newRow("DISPLAY with no server") << QStringLiteral(":4093");
    QTest::newRow("DISPLAY that is no display name") << QStringLiteral("no display");
}

void TestWindowE2E::noDisplay()
{
    QFETCH(QString, display);

    QProcessEnvironment environment = CleanEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), NewRuntimeDirectory());
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(environment);
    DieWithTheTest(process);
    process.start(windowProgram, {});
    QVERIFY2(process.waitForStarted(toolTimeoutMs), qPrintable(process.errorString()));
    process.closeWriteChannel();
    if (!process.waitForFinished(toolTimeoutMs)) {
        Stop(process);
        QFAIL("it kept running without a display");
    }
    const QByteArray error = process.readAllStandardError();
    const QString said = QStringLiteral("exit code %1, standard error \"%2\"")
                             .arg(process.exitCode())
                             .arg(QString::fromLocal8Bit(error));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1,
             qPrintable(said));
    QVERIFY2(error.count('\n') == 1 && error.endsWith('\n') && error.size() > 1, qPrintable(said));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

// The whole window after a press, for the README; the picture is checked as in
// the other cases so a wrong one is never saved.
void TestWindowE2E::screenshot()
{
    Window window(*screen_);
    CHECK(window.Open());
    RunScript(window, Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("60")),
                             PressAndSee(Press::Click, {.height = 60})});
    if (QTest::currentTestFailed())
        return;
    QImage image;
    CHECK(window.Grab(image));
    QDir().mkpath(ArtifactDirectory());
    const QString path = QDir(ArtifactDirectory()).filePath(QStringLiteral("window.png"));
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo("the window is in %s", qPrintable(path));
}

namespace {

// What the user does before one press of the soak, and what it then draws.
struct SoakPress
{
    // xdotool key names. The soak types by naming keys: xdotool's type takes
    // every argument after it as text, so it cannot be followed by more.
    QStringList keys;
    Picture expected;
};

// The key names of plain letters and digits are the characters themselves.
QStringList KeysOf(const QString &text)
{
    QStringList keys;
    for (const QChar c : text)
        keys << QString(c);
    return keys;
}

// Press number i of the soak, from a window whose focus is on the button and
// whose colour box is at entry colourIndex, which it moves.
SoakPress SoakStep(int i, int &colourIndex)
{
    // The colour box's first entries, which Down and Up walk through.
    static const QStringList colours{"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy"};
    static const QStringList words{"Brulomka", "sem", "Tienuj", "x", "kon", "Zltucky"};
    static const QStringList pressKeys{"space", "Return", "t", "alt+t"};

    SoakPress press;
    // Tab selects the whole text of the box it enters, which typing replaces.
    const QString text = i % 11 == 0 ? QString() : words[i % words.size()] + QString::number(i);
    press.keys << QStringLiteral("Tab");
    press.keys << (text.isEmpty() ? QStringList{QStringLiteral("BackSpace")} : KeysOf(text));
    // 0 and the numbers above 200 are brought into range when Tab leaves the box.
    const int typedHeight = i * 37 % 230;
    press.keys << QStringLiteral("Tab") << KeysOf(QString::number(typedHeight));
    const bool down = i % 6 < 3;
    colourIndex += down ? 1 : -1;
    press.keys << QStringLiteral("Tab") << (down ? QStringLiteral("Down") : QStringLiteral("Up"))
               << QStringLiteral("Tab") << pressKeys[i % pressKeys.size()];
    press.expected = {
        .text = text, .height = std::clamp(typedHeight, 1, 200), .color = colours[colourIndex]};
    return press;
}

} // namespace

// Thousands of presses by real keys in one window, the text, the height and
// the colour changed before each, after some to warm up: no crash, and the
// memory it holds stays put.
void TestWindowE2E::soak()
{
    constexpr int warmUpPresses = 200;
    constexpr int soakPresses = 2000;
    constexpr int pressesPerCommand = 100;
    // The keys come much faster than a person types; a slow build may take
    // long to work through them.
    constexpr int backlogDeadlineMs = 180000;

    Window window(*screen_);
    CHECK(window.Open());
    const qint64 pid = window.Process().processId();
    int colourIndex = 1;
    qint64 before = 0;
    for (int first = 0; first < warmUpPresses + soakPresses; first += pressesPerCommand) {
        QStringList command{"key", "--delay", "0"};
        Picture last;
        for (int i = first; i < first + pressesPerCommand; ++i) {
            const SoakPress press = SoakStep(i, colourIndex);
            command << press.keys;
            last = press.expected;
        }
        CHECK(window.Xdo(command));
        QImage expected;
        CHECK(Render(last, expected));
        QImage seen;
        CHECK(window.WaitUntilShown(expected, backlogDeadlineMs, seen));
        if (!Same(seen, expected))
            QFAIL(qPrintable(QStringLiteral("after press %1: %2 pixels differ from %3%4; saved %5")
                                 .arg(first + pressesPerCommand)
                                 .arg(DifferingPixels(seen, expected))
                                 .arg(Describe(last), window.Whereabouts(),
                                      SaveMismatch(QStringLiteral("soak"), seen, expected))));
        if (first + pressesPerCommand == warmUpPresses)
            before = ResidentKiB(pid);
    }
    const qint64 after = ResidentKiB(pid);
    QVERIFY(before > 0 && after > 0);
    qInfo("%d presses by keys after %d to warm up: resident %lld kB before, %lld kB after, growth "
          "%lld kB",
          soakPresses, warmUpPresses, before, after, after - before);
    VERIFY_MEMORY_HELD(before, after);
}

// A pasted text of a million characters is kept whole, drawn, and the window
// goes on drawing.
void TestWindowE2E::longPaste()
{
    QString text;
    while (text.size() < 1'000'000)
        text += QStringLiteral("sem píš ");
    text.truncate(1'000'000);
    Window window(*screen_);
    CHECK(window.Open());
    RunScript(window,
              Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("40")),
                     Keys(QStringLiteral("shift+Tab")), Paste(text),
                     PressAndSee(Press::AltT, {.text = text, .height = 40},
                                 Picture{.text = QStringLiteral("sem píš"), .height = 40})});
    if (QTest::currentTestFailed())
        return;
    // The picture shows only the text's start; the clipboard all of it.
    QString copied;
    CHECK(window.CopyOut(copied));
    QCOMPARE(copied.size(), text.size());
    QVERIFY(copied == text);
    RunScript(window,
              Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("clr")),
                     PressAndSee(Press::AltT, {.text = text, .height = 40, .color = "clRed"})});
}

void TestWindowE2E::pastedControlCharacters_data()
{
    QTest::addColumn<QString>("pasted");
    // What a box that kept only part of it would draw; null where that part
    // would look the same.
    QTest::addColumn<QString>("part");

    QTest::newRow("line break") << QStringLiteral("sem\npíš") << QStringLiteral("sem");
    QTest::newRow("CR LF") << QStringLiteral("sem\r\npíš") << QStringLiteral("sem");
    QTest::newRow("final line break") << QStringLiteral("sem píš\n") << QString();
    QTest::newRow("tab") << QStringLiteral("sem\tpíš") << QStringLiteral("sem");
    QTest::newRow("NUL") << QStringLiteral("sem") + QChar(0) + QStringLiteral("píš")
                         << QStringLiteral("sem");
}

// A paste is taken as it is, line breaks and control characters included,
// and drawn as brulomka-render draws the same text.
void TestWindowE2E::pastedControlCharacters()
{
    QFETCH(QString, pasted);
    QFETCH(QString, part);

    std::optional<Picture> instead;
    if (!part.isNull())
        instead = Picture{.text = part, .height = 40};
    Window window(*screen_);
    CHECK(window.Open());
    // Tall enough for every character to show; Tab back to the text box
    // selects its text, which the paste replaces.
    RunScript(window, Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("40")),
                             Keys(QStringLiteral("shift+Tab")), Paste(pasted),
                             PressAndSee(Press::AltT, {.text = pasted, .height = 40}, instead)});
    if (QTest::currentTestFailed())
        return;
    QString copied;
    CHECK(window.CopyOut(copied));
    QCOMPARE(copied, pasted);
}

void TestWindowE2E::sizeBoxEdges_data()
{
    QTest::addColumn<Script>("script");

    // A tall first picture, so that a press that draws nothing inside the
    // picture area still shows; Alt+T leaves the focus in the size box and
    // Ctrl+A selects its text for the next paste or typing to replace.
    const Script start{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("60")),
                       PressAndSee(Press::AltT, {.height = 60}), Keys(QStringLiteral("ctrl+a"))};
    const struct
    {
        const char *name;
        bool paste;
        const char *text;
        Press press;
        int height;
        // A likely misreading, or the height itself where none would show.
        int instead;
    } rows[] = {
        // Alt+T reads the text as it stands.
        {"pasted -2147483648, Alt+T", true, "-2147483648", Press::AltT, INT_MIN, 1},
        {"pasted 2147483648, Alt+T", true, "2147483648", Press::AltT, 1, INT_MIN},
        {"pasted $FFFFFFFF, Alt+T", true, "$FFFFFFFF", Press::AltT, -1, 1},
        {"pasted 0x100000000, Alt+T", true, "0x100000000", Press::AltT, 1, 0},
        {"pasted +$1, Alt+T", true, "+$1", Press::AltT, 1, 1},
        {"pasted \" 12\", Alt+T", true, " 12", Press::AltT, 12, 1},
        {"pasted \"12 \", Alt+T", true, "12 ", Press::AltT, 1, 12},
        // A click takes the focus away first, which brings a number into range.
        {"pasted -2147483648, click", true, "-2147483648", Press::Click, 1, INT_MIN},
        {"pasted $FFFFFFFF, click", true, "$FFFFFFFF", Press::Click, 1, -1},
        {"pasted 2147483648, click", true, "2147483648", Press::Click, 1, 200},
        {"pasted \" 12\", click", true, " 12", Press::Click, 12, 1},
        // Typing drops what is not a digit, a sign or the decimal separator.
        {"typed -2147483648, Alt+T", false, "-2147483648", Press::AltT, INT_MIN, 1},
        {"typed 2147483648, Alt+T", false, "2147483648", Press::AltT, 1, INT_MIN},
        {"typed 0x100000000, Alt+T", false, "0x100000000", Press::AltT, 100000000, 1},
        {"typed +$1, Alt+T", false, "+$1", Press::AltT, 1, 1},
        {"typed \" 12\", Alt+T", false, " 12", Press::AltT, 12, 1},
        {"typed \"12 \", Alt+T", false, "12 ", Press::AltT, 12, 1},
    };
    for (const auto &row : rows) {
        const QString text = QString::fromLatin1(row.text);
        std::optional<Picture> instead;
        if (row.instead != row.height)
            instead = Picture{.height = row.instead};
        QTest::newRow(row.name) << start + Script{row.paste ? Paste(text) : Type(text),
                                                  PressAndSee(row.press, {.height = row.height},
                                                              instead)};
    }
}

// Without Arial or a face with its metrics, the window starts and draws in
// the face fontconfig puts in its place, as brulomka-render does.
void TestWindowE2E::arialUnavailable()
{
    QVERIFY2(QDir(DejaVuFonts).exists(), "scripts/install-deps installs the DejaVu fonts");
    const QString fonts =
        FontConfiguration(Scratch().filePath(QStringLiteral("without-arial")), {DejaVuFonts}, true);
    QVERIFY(!fonts.isEmpty());
    Window window(*screen_);
    window.Set(QStringLiteral("FONTCONFIG_FILE"), fonts);
    CHECK(window.Open());
    RunScript(window, Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("60")),
                             PressAndSee(Press::AltT, {.height = 60, .fonts = fonts},
                                         Picture{.height = 60})});
}

// With no font at all the window still starts, takes presses and closes.
void TestWindowE2E::noFontAtAll()
{
    const QString fonts =
        FontConfiguration(Scratch().filePath(QStringLiteral("fontless")), {}, false);
    QVERIFY(!fonts.isEmpty());
    Window window(*screen_);
    window.Set(QStringLiteral("FONTCONFIG_FILE"), fonts);
    CHECK(window.Open());
    QImage before;
    CHECK(window.GrabPicture(before));
    CHECK(window.Keys(QStringLiteral("Tab Tab")));
    CHECK(window.Type(QStringLiteral("60")));
    CHECK(window.Keys(QStringLiteral("alt+t")));
    QImage seen;
    CHECK(window.WaitForPicture(before, before, seen));
    seen.save(ArtifactPath(QStringLiteral("picture")));
    CHECK(window.Close());
}

QTEST_GUILESS_MAIN(TestWindowE2E)

#include "tst_window_e2e.moc"
