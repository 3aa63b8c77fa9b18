// SPDX-License-Identifier: MIT
#include "accessibilitybus.h"
#include "assistivetechnology.h"
#include "check.h"
#include "childprocess.h"
#include "directoryentries.h"
#include "mismatchartifacts.h"
#include "picturecomparison.h"
#include "renderedpicture.h"
#include "scratch.h"
#include "script.h"
#include "virtualscreen.h"
#include "windowdriver.h"
#include "windowlayout.h"
#include "xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Tall and coloured, so that a picture of any other inputs differs from it.
Picture Pressed(double scale = 1)
{
    return {.text = QStringLiteral("Brulomka"), .height = 60, .color = "clRed", .scale = scale};
}

// Typed into the boxes in turn, each of whose text Tab selects, and pressed
// with Alt+T, which leaves the focus in the colour box.
Script PressInRed(double scale = 1)
{
    return {Keys(QStringLiteral("Tab")),
            Type(QStringLiteral("Brulomka")),
            Keys(QStringLiteral("Tab")),
            Type(QStringLiteral("60")),
            Keys(QStringLiteral("Tab")),
            Type(QStringLiteral("clr")),
            PressAndSee(Press::AltT, Pressed(scale))};
}

// The same text in blue, pressed after the first from the colour box.
const Picture inBlue{.text = QStringLiteral("Brulomka"), .height = 60, .color = "clBlue"};
const Script pressInBlue{Type(QStringLiteral("clblu")),
                         PressAndSee(Press::AltT, inBlue, Pressed())};

const Step copyByKeys = Keys(QStringLiteral("ctrl+shift+c"));
// The picture area's menu opens where it is clicked, with nothing chosen:
// Down comes to its first entry, copying, and a second Down to saving.
const Script copyByMenu{RightClickAt(pictureArea.center()), Keys(QStringLiteral("Down Return"))};
// Qt's own file dialog, as the C locale's Slovak window names it.
const QString saveDialog = QStringLiteral("Uložiť ako");

constexpr int fileDeadlineMs = 20000;
constexpr int pollMs = 50;

// A home of its own for each window, with a pictures folder and nothing else,
// so that what the program leaves there shows.
QString NewHome()
{
    static int made = 0;
    const QString home = Scratch().filePath(QStringLiteral("home-%1").arg(++made));
    return QDir().mkpath(home + QStringLiteral("/Pictures")) ? home : QString();
}

// Ctrl+S, and the dialog it opens given the focus.
QString OpenSaveDialog(Window &window)
{
    if (QString problem = window.Keys(QStringLiteral("ctrl+s")); !problem.isEmpty())
        return problem;
    QString dialog;
    return window.FocusNewWindow(saveDialog, dialog);
}

// The file once the program has written it; it is written beside and renamed
// into place, so one that is there is whole.
QString WaitForFile(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path)) {
        if (clock.elapsed() > fileDeadlineMs)
            return QStringLiteral("%1 was not written").arg(path);
        QThread::msleep(pollMs);
    }
    return {};
}

// The file holds the picture brulomka-render draws, in the format its magic
// number says.
QString HoldsPicture(const QString &path, const QByteArray &magic, const Picture &expected)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    if (!file.peek(magic.size()).startsWith(magic))
        return QStringLiteral("%1 does not begin as %2 does").arg(path, QString::fromLatin1(magic));
    QImage rendered;
    if (QString problem = Render(expected, rendered); !problem.isEmpty())
        return problem;
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (Same(saved, rendered))
        return {};
    return QStringLiteral("%1: %2 pixels differ from %3; saved %4")
        .arg(path)
        .arg(DifferingPixels(saved, rendered))
        .arg(Describe(expected), SaveMismatch(QStringLiteral("saved"), saved, rendered));
}

} // namespace

// The picture leaves the real window on the virtual X server: copied to the
// clipboard, which xclip reads as another program pastes, and saved through
// Qt's file dialog, worked by keys; each compared with what brulomka-render
// writes for the same inputs.
class TestPictureE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void copy_data();
    void copy();
    void clipboardTakenByAnotherProgram();
    void clipboardWhenTheProgramEnds();
    void save_data();
    void save();
    void saveRemembersTheFolder();
    void saveFailureIsShown();

private:
    // The window in a home of its own; for messages it can be read over AT-SPI.
    QString Open(Window &window, QString &home, double scale = 1, bool accessible = false);

    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<AccessibilityBus> bus_;
};

void TestPictureE2E::initTestCase()
{
    QVERIFY2(Scratch().isValid(), qPrintable(Scratch().errorString()));
    // Room for the window and its dialog at twice the density.
    screen_ = std::make_unique<VirtualScreen>(CleanEnvironment(), QStringLiteral("2560x2048x24"));
    CHECK(screen_->Start(Scratch().filePath(QStringLiteral("xvfb.log"))));
    // Typed as a person with a Slovak keyboard types them.
    CHECK(AddKeys(screen_->Display(), QStringLiteral("ýň")));
    const QString runtime = NewRuntimeDirectory();
    QVERIFY(!runtime.isEmpty());
    bus_ = std::make_unique<AccessibilityBus>(CleanEnvironment(), runtime);
    CHECK(bus_->Start(Scratch().filePath(QStringLiteral("dbus.log"))));
}

void TestPictureE2E::cleanupTestCase()
{
    screen_.reset();
    bus_.reset();
}

QString TestPictureE2E::Open(Window &window, QString &home, double scale, bool accessible)
{
    home = NewHome();
    if (home.isEmpty())
        return QStringLiteral("cannot make a home folder");
    window.Set(QStringLiteral("HOME"), home);
    window.Set(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    if (accessible) {
        window.Set(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->SessionAddress());
        // Qt shows its controls on the AT-SPI bus only while a screen reader
        // says it runs, which a session with none never says.
        window.Set(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }
    return window.Open(scale);
}

void TestPictureE2E::copy_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<Script>("script");

    // Something else on the clipboard first, so only a copy brings a picture there.
    const Step text = OnClipboard(QStringLiteral("sem píš"));
    const Picture white{.text = QString()};
    QTest::newRow("before any press, Ctrl+Shift+C")
        << 1.0 << Script{text, copyByKeys, ClipboardShows(white)};
    QTest::newRow("before any press, the menu")
        << 1.0 << Script{text} + copyByMenu + Script{ClipboardShows(white)};
    QTest::newRow("Ctrl+Shift+C in the colour box")
        << 1.0 << PressInRed() + Script{text, copyByKeys, ClipboardShows(Pressed())};
    QTest::newRow("the menu") << 1.0
                              << PressInRed() + Script{text} + copyByMenu +
                                     Script{ClipboardShows(Pressed())};
    // Only a press draws, so only a press changes what is copied.
    QTest::newRow("Ctrl+Shift+C after changing the text")
        << 1.0
        << PressInRed() + Script{Keys(QStringLiteral("shift+Tab shift+Tab")),
                                 Type(QStringLiteral("iný")), text, copyByKeys,
                                 ClipboardShows(Pressed())};
    // At the bitmap's own resolution, not the picture enlarged.
    QTest::newRow("the menu at factor 2")
        << 2.0 << PressInRed(2) + Script{text} + copyByMenu + Script{ClipboardShows(Pressed(2))};
    // The copies between device pixels, on four places within one.
    QTest::newRow("the menu at factor 1.25")
        << 1.25
        << PressInRed(1.25) + Script{text} + copyByMenu + Script{ClipboardShows(Pressed(1.25))};
}

// Another program pastes the picture of the last press, or the white one,
// as brulomka-render draws it.
void TestPictureE2E::copy()
{
    QFETCH(double, scale);
    QFETCH(Script, script);
    Window window(*screen_);
    QString home;
    CHECK(Open(window, home, scale));
    RunScript(window, script);
}

// A program that takes the clipboard takes it for good; the window goes on,
// and its next copy takes it back.
void TestPictureE2E::clipboardTakenByAnotherProgram()
{
    Window window(*screen_);
    QString home;
    CHECK(Open(window, home));
    RunScript(window, PressInRed() + Script{copyByKeys, ClipboardShows(Pressed()),
                                            OnClipboard(QStringLiteral("iný text"))});
    if (QTest::currentTestFailed())
        return;
    QByteArray text;
    CHECK(window.ReadClipboard(QStringLiteral("UTF8_STRING"), text));
    QCOMPARE(QString::fromUtf8(text), QStringLiteral("iný text"));
    // Back from the program that copied, the person presses again.
    RunScript(window, Script{LeaveAndComeBack()} + pressInBlue +
                          Script{copyByKeys, ClipboardShows(inBlue)});
}

// The clipboard is the program's until it ends; it ends at once all the
// same, and leaves no owner behind that another program would wait on.
void TestPictureE2E::clipboardWhenTheProgramEnds()
{
    Window window(*screen_);
    QString home;
    CHECK(Open(window, home));
    RunScript(window, PressInRed() + Script{copyByKeys, ClipboardShows(Pressed())});
    if (QTest::currentTestFailed())
        return;
    CHECK(window.Close());
    QByteArray targets;
    QVERIFY2(!window.ReadClipboard(QStringLiteral("TARGETS"), targets).isEmpty(),
             qPrintable(QStringLiteral("the clipboard still offers: ") +
                        QString::fromLatin1(targets).simplified()));
}

void TestPictureE2E::save_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<QByteArray>("magic");

    const QByteArray png("\x89PNG");
    // The dialog proposes brulomka.png in the pictures folder.
    QTest::newRow("Enter at once") << 1.0 << ""
                                   << "brulomka.png" << png;
    // The PNG filter is chosen, and puts its extension on.
    QTest::newRow("a name without an extension") << 1.0 << "tieň"
                                                 << "tieň.png" << png;
    // The extension chooses the format, whatever the filter.
    QTest::newRow("a BMP name") << 1.0 << "tien.bmp"
                                << "tien.bmp" << QByteArray("BM");
    QTest::newRow("Enter at once at factor 2") << 2.0 << ""
                                               << "brulomka.png" << png;
}

// Saved through the real dialog by keys: the file holds what brulomka-render
// writes, the pictures folder nothing more, and the home no settings.
void TestPictureE2E::save()
{
    QFETCH(double, scale);
    QFETCH(QString, typed);
    QFETCH(QString, savedAs);
    QFETCH(QByteArray, magic);

    Window window(*screen_);
    QString home;
    CHECK(Open(window, home, scale));
    RunScript(window, PressInRed(scale));
    if (QTest::currentTestFailed())
        return;
    CHECK(OpenSaveDialog(window));
    // The proposed name is selected, so typing replaces it.
    if (!typed.isEmpty())
        CHECK(window.Type(typed));
    CHECK(window.Keys(QStringLiteral("Return")));
    const QString pictures = QDir(home).filePath(QStringLiteral("Pictures"));
    const QString path = QDir(pictures).filePath(savedAs);
    CHECK(WaitForFile(path));
    CHECK(HoldsPicture(path, magic, Pressed(scale)));
    QCOMPARE(Entries(pictures), QStringList{savedAs});
    // Qt's dialog would keep its folder and history in .config/QtProject.conf.
    QCOMPARE(Entries(home), QStringList{"Pictures"});
}

// The next save's dialog opens in the folder the last picture went to.
void TestPictureE2E::saveRemembersTheFolder()
{
    Window window(*screen_);
    QString home;
    CHECK(Open(window, home));
    const QString elsewhere = QDir(home).filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    RunScript(window, PressInRed());
    if (QTest::currentTestFailed())
        return;
    CHECK(OpenSaveDialog(window));
    CHECK(window.Type(elsewhere + QStringLiteral("/prvý.png")));
    CHECK(window.Keys(QStringLiteral("Return")));
    CHECK(WaitForFile(QDir(elsewhere).filePath(QStringLiteral("prvý.png"))));

    // This time by the menu, with the focus where it was.
    CHECK(window.FocusAgain());
    RunScript(window, pressInBlue + Script{RightClickAt(pictureArea.center()),
                                           Keys(QStringLiteral("Down Down Return"))});
    if (QTest::currentTestFailed())
        return;
    QString dialog;
    CHECK(window.FocusNewWindow(saveDialog, dialog));
    CHECK(window.Keys(QStringLiteral("Return")));
    const QString second = QDir(elsewhere).filePath(QStringLiteral("brulomka.png"));
    CHECK(WaitForFile(second));
    CHECK(HoldsPicture(second, "\x89PNG", inBlue));
    QCOMPARE(Entries(QDir(home).filePath(QStringLiteral("Pictures"))), QStringList());
}

// A folder that does not exist: a message names the file and the reason,
// nothing is made, and the window goes on.
void TestPictureE2E::saveFailureIsShown()
{
    Window window(*screen_);
    QString home;
    CHECK(Open(window, home, 1, true));
    RunScript(window, PressInRed());
    if (QTest::currentTestFailed())
        return;
    CHECK(OpenSaveDialog(window));
    const QString path = QDir(home).filePath(QStringLiteral("chýba/tien.png"));
    CHECK(window.Type(path));
    CHECK(window.Keys(QStringLiteral("Return")));

    // The message box has the window's title.
    QString message;
    CHECK(window.FocusNewWindow(QStringLiteral("Brulomka"), message));
    QImage screen;
    CHECK(window.GrabScreen(screen));
    screen.save(ArtifactPath(QStringLiteral("message")));
    const AssistiveTechnology technology(bus_->Connection());
    AccessibleObject program;
    CHECK(technology.Program(window.Process().processId(), program));
    QStringList labels;
    CHECK(technology.Names(program, QStringLiteral("label"), labels));
    // The reason is the system's, in Qt's words where it has them.
    const QRegularExpression told(
        QStringLiteral("^Obrázok sa nepodarilo uložiť do súboru „%1“: .+\\.$")
            .arg(QRegularExpression::escape(path)));
    QVERIFY2(!labels.filter(told).isEmpty(),
             qPrintable(QStringLiteral("no message names %1 and a reason; the labels: %2")
                            .arg(path, labels.join(QStringLiteral(" | ")))));
    CHECK(window.Keys(QStringLiteral("Return")));

    QCOMPARE(Entries(home), QStringList{"Pictures"});
    QCOMPARE(Entries(QDir(home).filePath(QStringLiteral("Pictures"))), QStringList());
    CHECK(window.FocusAgain());
    RunScript(window, pressInBlue);
}

QTEST_GUILESS_MAIN(TestPictureE2E)

#include "tst_picture_e2e.moc"
