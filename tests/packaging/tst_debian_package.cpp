// SPDX-License-Identifier: MIT
#include "builtpackage.h"
#include "picturecomparison.h"
#include "toolrun.h"
#include "virtualscreen.h"
#include "xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <memory>

namespace {

const QString appId = QStringLiteral(BRULOMKA_APP_ID);
const QString builtRenderer = QStringLiteral(BRULOMKA_RENDER);
constexpr int windowTimeoutMs = 30'000;
constexpr int pollMs = 100;

// apt-get and dpkg as an administrator runs them, waiting for another's lock.
QProcessEnvironment AptEnvironment()
{
    QProcessEnvironment environment = CleanEnvironment();
    // debconf takes its default answers instead of asking, as nobody is there to reply.
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    return environment;
}

// In seconds. By default apt-get fails when another process holds the lock.
const QStringList aptWaitsForTheLock{"-o", "DPkg::Lock::Timeout=300"};

} // namespace

// The package as an administrator gets it: built by CPack, installed with
// apt-get, and its programs run from where it put them.
class TestDebianPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fileName();
    void depends_data();
    void depends();
    void holds_data();
    void holds();
    void installedRendererDraws_data();
    void installedRendererDraws();
    void installedWindowShows();

private:
    QTemporaryDir packages_;
    QString package_;
    // Whether dpkg had the package before this test, and whether the test's own install succeeded.
    // cleanupTestCase needs both to decide if there is anything to remove.
    bool wasInstalled_ = false;
    bool installed_ = false;
};

void TestDebianPackage::initTestCase()
{
    // A skip here skips the test functions too, since they need the package that is built and
    // installed below.
    if (::geteuid() != 0)
        QSKIP("installing a package needs root");
    QVERIFY(packages_.isValid());
    const BuiltPackage built = BuildPackage(packages_.path());
    QVERIFY2(built.problem.isEmpty(), qPrintable(built.problem));
    package_ = built.path;

    // Asked before the install, after which the answer would be "installed" in either case. For a
    // package dpkg does not know, dpkg-query fails and prints no status, so the run is not checked
    // for success: empty output simply means not installed.
    const ToolRun status =
        RunTool(QStringLiteral("dpkg-query"), {"-W", "-f=${db:Status-Status}", "brulomka"});
    wasInstalled_ = status.standardOutput == "installed";
    // Without --reinstall, apt-get would leave an installed package of the same version in place
    // and the tests would run the old files. The slash in package_ makes apt-get read it as a
    // file, while the dependencies come from the configured sources.
    const ToolRun install = RunTool(QStringLiteral("apt-get"),
                                    QStringList{"install", "--reinstall", "-y"} +
                                        aptWaitsForTheLock + QStringList{package_},
                                    AptEnvironment());
    QVERIFY2(install.Succeeded(), qPrintable(install.Describe()));
    // Stays false when a check above fails or the test is skipped, so that cleanupTestCase then
    // removes nothing.
    installed_ = true;
}

// The system is left as it was found, unless it had the package already:
// then it keeps this build of it.
void TestDebianPackage::cleanupTestCase()
{
    if (!installed_ || wasInstalled_)
        return;
    const ToolRun remove =
        RunTool(QStringLiteral("apt-get"),
                QStringList{"remove", "-y"} + aptWaitsForTheLock + QStringList{"brulomka"},
                AptEnvironment());
    QVERIFY2(remove.Succeeded(), qPrintable(remove.Describe()));
}

void TestDebianPackage::fileName()
{
    // BuildPackage composes the name without looking, so this is where it is held against the file
    // CPack really wrote. Comparing whole lists also fails when a second .deb lies in the folder.
    const QStringList made =
        QDir(packages_.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(made, QStringList{QFileInfo(package_).fileName()});
}

void TestDebianPackage::depends_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("dependency");

    // From the programs' own libraries, as dpkg-shlibdeps finds them.
    for (const char *library : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6",
                                "libqt6widgets6", "libqt6uitools6", "libqt6svg6", "libdeflate0"})
        QTest::newRow(library) << "Depends" << library;
    // The plugins Qt writes WebP and TIFF with.
    QTest::newRow("qt6-image-formats-plugins") << "Depends"
                                               << "qt6-image-formats-plugins";
    // The font that stands in for the drawing's Arial.
    QTest::newRow("fonts-liberation2") << "Depends"
                                       << "fonts-liberation2";
    // Qt's catalogues, for the texts Qt itself shows.
    QTest::newRow("qt6-translations-l10n") << "Depends"
                                           << "qt6-translations-l10n";
    // Qt's Wayland platform, which a desktop without XWayland needs.
    QTest::newRow("qt6-wayland") << "Recommends"
                                 << "qt6-wayland";
}

// Reads the control field from the package file itself, not from dpkg's database, once for each
// row of depends_data.
void TestDebianPackage::depends()
{
    QFETCH(QString, field);
    QFETCH(QString, dependency);

    const ToolRun value = RunTool(QStringLiteral("dpkg-deb"), {"--field", package_, field});
    QVERIFY2(value.Succeeded(), qPrintable(value.Describe()));
    const QString dependencies = QString::fromUtf8(value.standardOutput).trimmed();
    // The name must fill its place in the comma-separated list, up to a version in brackets, a
    // comma or the end: "libc6" is found in "libc6 (>= 2.38)" but not in "libc6-dev". It is
    // escaped because the plus signs of libstdc++6 would otherwise be read as repetition.
    QVERIFY2(dependencies.contains(QRegularExpression(
                 QStringLiteral("(^|, )%1( \\(|,|$)").arg(QRegularExpression::escape(dependency)))),
             qPrintable(field + QStringLiteral(": ") + dependencies));
}

void TestDebianPackage::holds_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("the window") << "/usr/bin/brulomka";
    QTest::newRow("the renderer") << "/usr/bin/brulomka-render";
    QTest::newRow("desktop entry")
        << QStringLiteral("/usr/share/applications/%1.desktop").arg(appId);
    QTest::newRow("metainfo") << QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(appId);
    for (const char *size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        QTest::addRow("%s icon", size) << QStringLiteral("/usr/share/icons/hicolor/%1/apps/%2.png")
                                              .arg(QLatin1StringView(size), appId);
    QTest::newRow("scalable icon")
        << QStringLiteral("/usr/share/icons/hicolor/scalable/apps/%1.svg").arg(appId);
    QTest::newRow("window's manual") << "/usr/share/man/man1/brulomka.1.gz";
    QTest::newRow("renderer's manual") << "/usr/share/man/man1/brulomka-render.1.gz";
    QTest::newRow("copyright") << "/usr/share/doc/brulomka/copyright";
    QTest::newRow("changelog") << "/usr/share/doc/brulomka/changelog.gz";
}

// The package holds each file where the conventions put it. What dpkg
// installs of them may be less: minimal systems leave out the manual pages.
void TestDebianPackage::holds()
{
    QFETCH(QString, path);

    const ToolRun contents = RunTool(QStringLiteral("dpkg-deb"), {"--contents", package_});
    QVERIFY2(contents.Succeeded(), qPrintable(contents.Describe()));
    // Matches one line of the listing, such as "-rwxr-xr-x root/root ... ./usr/bin/brulomka". The
    // leading "-" asks for a regular file, not a link or a folder, and root must own it. The "$"
    // keeps brulomka-render from passing for brulomka, and the multiline option lets both anchors
    // work on each line.
    const QRegularExpression entry(
        QStringLiteral("^-\\S+ root/root .* \\.%1$").arg(QRegularExpression::escape(path)),
        QRegularExpression::MultilineOption);
    QVERIFY2(QString::fromUtf8(contents.standardOutput).contains(entry),
             qPrintable(path + u'\n' + QString::fromUtf8(contents.standardOutput)));
}

void TestDebianPackage::installedRendererDraws_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("extension");

    const QStringList brulomka{"--text", "Brulomka", "--height", "60", "--color", "clRed"};
    // No arguments but the output file, so the renderer's own defaults are compared.
    QTest::newRow("default") << QStringList{} << "png";
    QTest::newRow("Brulomka, 60, clRed") << brulomka << "png";
    QTest::newRow("dense") << QStringList{"--text", "Tieň", "--height", "-72", "--scale", "2"}
                           << "png";
    // Through Qt's image-format plugins and Qt SVG, which the package depends on.
    for (const char *extension : {"webp", "tif", "svg"})
        QTest::addRow("Brulomka as %s", extension) << brulomka << extension;
}

// The installed, stripped program draws what the built one draws, with the
// fonts and the libraries the package depends on.
void TestDebianPackage::installedRendererDraws()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, extension);

    const QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    QImage drawn[2];
    const QString programs[2] = {QStringLiteral("/usr/bin/brulomka-render"), builtRenderer};
    for (int i = 0; i < 2; ++i) {
        const QString output = pictures.filePath(QStringLiteral("%1.%2").arg(i).arg(extension));
        const ToolRun render = RunTool(programs[i], arguments + QStringList{"--output", output});
        // Anything on standard error fails the row too, even with exit code 0, so a mere warning
        // does not go unnoticed.
        QVERIFY2(render.Succeeded() && render.standardError.isEmpty(),
                 qPrintable(render.Describe()));
        drawn[i] = QImage(output);
        QVERIFY2(!drawn[i].isNull(), qPrintable(output));
    }
    // These two checks come before the comparison because two pictures that were blank alike would
    // compare equal. Looking at the first is enough, as the second must then match it.
    QVERIFY2(drawn[0].pixelColor(0, 0) == Qt::white, "the picture is not on white");
    QVERIFY2(!AllWhite(drawn[0]), "nothing is drawn");
    QVERIFY2(drawn[0] == drawn[1], "the installed program draws another picture");
}

// As the desktop starts it: the window maps, under the class the desktop
// entry promises and with its icon, and closes as a close button closes it.
void TestDebianPackage::installedWindowShows()
{
    const QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    VirtualScreen screen(CleanEnvironment(), QStringLiteral("1280x1024x24"));
    if (const QString problem = screen.Start(runtime.filePath(QStringLiteral("xvfb.log")));
        !problem.isEmpty())
        QFAIL(qPrintable(problem));
    QProcessEnvironment environment = screen.Environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Names the X11 platform outright, because the window must appear on the virtual X server,
    // where xdotool and xprop look for it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // What the program writes to standard error goes straight into the test's own, where it helps
    // to explain a failure.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithTheTest(program);
    program.start(QStringLiteral("/usr/bin/brulomka"), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    QString window;
    QElapsedTimer clock;
    clock.start();
    while (window.isEmpty()) {
        QVERIFY2(program.state() == QProcess::Running, "brulomka ended before its window showed");
        QVERIFY2(clock.elapsed() < windowTimeoutMs, "no window called Brulomka showed");
        // xdotool also exits with an error when it finds no window, so its exit code is not
        // checked. Empty output means that the window is not there yet and the loop tries again.
        const ToolRun search =
            RunTool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Brulomka$"},
                    screen.Environment());
        window = QString::fromLatin1(search.standardOutput).trimmed();
        QThread::msleep(pollMs);
    }

    // A desktop entry has the form of an INI file, so QSettings can read it, with the group's name
    // before the slash in the key.
    const QSettings entry(QStringLiteral("/usr/share/applications/%1.desktop").arg(appId),
                          QSettings::IniFormat);
    const ToolRun wmClass = RunTool(QStringLiteral("xprop"), {"-id", window, "-notype", "WM_CLASS"},
                                    screen.Environment());
    QVERIFY2(wmClass.Succeeded(), qPrintable(wmClass.Describe()));
    // WM_CLASS holds two strings, the instance and then the class. The second is the one a desktop
    // matches with StartupWMClass.
    const QRegularExpressionMatch names =
        QRegularExpression(QStringLiteral("\"([^\"]*)\", \"([^\"]*)\""))
            .match(QString::fromLatin1(wmClass.standardOutput));
    QVERIFY2(names.hasMatch(), qPrintable(wmClass.Describe()));
    QCOMPARE(names.captured(2), entry.value("Desktop Entry/StartupWMClass").toString());

    const ToolRun icon =
        RunTool(QStringLiteral("xprop"), {"-id", window, "_NET_WM_ICON"}, screen.Environment());
    // xprop heads each size of the icon with a line like this one. 16 x 16 is the smallest size
    // the package holds.
    QVERIFY2(icon.standardOutput.contains("Icon (16 x 16)"), qPrintable(icon.Describe()));

    // Once painted, the picture area is white on the window's grey.
    const QString screenshot = QStringLiteral(ARTIFACT_DIR "/installed-window.png");
    QImage shown;
    // A window can be mapped before it is painted, so pictures are taken until one shows white at
    // the picture area's corner and neither white nor black in the margin at (2, 2). Running out
    // of time does not fail here: the last picture goes on to the checks below, and its file
    // remains to be looked at.
    for (clock.restart(); clock.elapsed() < windowTimeoutMs; QThread::msleep(pollMs)) {
        const ToolRun grab =
            RunTool(QStringLiteral("import"),
                    {"-window", window, QStringLiteral("png:") + screenshot}, screen.Environment());
        QVERIFY2(grab.Succeeded(), qPrintable(grab.Describe()));
        shown = QImage(screenshot);
        if (!shown.isNull() && shown.pixelColor(8, 72) == Qt::white &&
            shown.pixelColor(2, 2) != Qt::white && shown.pixelColor(2, 2) != Qt::black)
            break;
    }
    // The size comes first because the copy below relies on it: the area starts at (8, 72) and
    // reaches exactly to the right and bottom edges, 8 + 497 = 505 and 72 + 273 = 345. Beyond the
    // edges, copy() would fill in pixels that are not white.
    QCOMPARE(shown.size(), QSize(505, 345));
    QVERIFY2(AllWhite(shown.copy(8, 72, 497, 273)), qPrintable(screenshot));

    // xdotool prints the window's number in decimal, which toULong reads by default.
    if (const QString problem = SendDeleteWindow(screen.Display(), window.toULong());
        !problem.isEmpty())
        QFAIL(qPrintable(problem));
    QVERIFY2(program.waitForFinished(windowTimeoutMs), "brulomka did not end");
    // The program must end by itself after the request. One that crashed on closing would report
    // CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The test needs no display for itself, as the X server is started only inside
// installedWindowShows, and QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestDebianPackage)

#include "tst_debian_package.moc"
