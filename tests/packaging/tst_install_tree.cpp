// SPDX-License-Identifier: MIT
#include "filecontents.h"
#include "toolrun.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString appId = QStringLiteral(BRULOMKA_APP_ID);

QString MetainfoPath()
{
    return QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId);
}

QString DocumentPath(const QString &name)
{
    return QStringLiteral("share/doc/brulomka/") + name;
}

QString IconPath(int size)
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);
}

// A place in the icon's 32 × 32 drawing and the colour it has at every size.
struct IconSpot
{
    QPointF place;
    QColor color;
};

} // namespace

// What `cmake --install` puts under a prefix, checked where a desktop, man
// and the software centre look for it.
class TestInstallTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void installed_data();
    void installed();
    void desktopEntryIsValid();
    void metainfoIsValid();
    void releaseIsTheChangelogsLatest();
    void copyrightIsTheLicence();
    void namesAgree();
    void iconPictures_data();
    void iconPictures();
    void windowIconIsTheInstalledOne_data();
    void windowIconIsTheInstalledOne();
    void manualPages_data();
    void manualPages();

private:
    QString Installed(const QString &path) const
    {
        return root_->filePath(QStringLiteral("usr/") + path);
    }
    QString DesktopEntry() const
    {
        return Installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
    }

    std::unique_ptr<QTemporaryDir> root_;
};

void TestInstallTree::initTestCase()
{
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    const ToolRun install =
        RunTool(QStringLiteral(CMAKE_COMMAND),
                {"--install", QStringLiteral(BUILD_DIR), "--prefix", root_->filePath("usr")});
    QVERIFY2(install.Succeeded(), qPrintable(install.Describe()));
}

void TestInstallTree::installed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    QTest::newRow("the window") << "bin/brulomka" << true;
    QTest::newRow("the renderer") << "bin/brulomka-render" << true;
    QTest::newRow("desktop entry")
        << QStringLiteral("share/applications/%1.desktop").arg(appId) << false;
    QTest::newRow("metainfo") << MetainfoPath() << false;
    QTest::newRow("scalable icon")
        << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId) << false;
    QTest::newRow("window's manual") << "share/man/man1/brulomka.1.gz" << false;
    QTest::newRow("renderer's manual") << "share/man/man1/brulomka-render.1.gz" << false;
    QTest::newRow("copyright") << DocumentPath("copyright") << false;
    QTest::newRow("changelog") << DocumentPath("changelog.gz") << false;
}

void TestInstallTree::installed()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);

    const QFileInfo file(Installed(path));
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QCOMPARE(file.isExecutable(), executable);
}

void TestInstallTree::desktopEntryIsValid()
{
    const ToolRun validation = RunTool(QStringLiteral("desktop-file-validate"), {DesktopEntry()});
    // It warns and hints on standard output and still exits 0.
    QVERIFY2(validation.Succeeded() && validation.standardOutput.isEmpty(),
             qPrintable(validation.Describe()));
}

// As a software centre reads the tree: the metainfo and the desktop entry it launches.
void TestInstallTree::metainfoIsValid()
{
    const ToolRun validation = RunTool(QStringLiteral("appstreamcli"),
                                       {"validate-tree", "--no-net", "--explain", root_->path()});
    QVERIFY2(validation.Succeeded(), qPrintable(validation.Describe()));
    QVERIFY2(validation.standardOutput.contains(appId.toUtf8() + ".metainfo.xml"),
             qPrintable(validation.Describe()));
    QVERIFY2(!QString::fromUtf8(validation.standardOutput)
                  .contains(QRegularExpression(QStringLiteral("^[EWI]:"),
                                               QRegularExpression::MultilineOption)),
             qPrintable(validation.Describe()));
}

// The software centre shows as the latest release the changelog's latest
// entry, which is this version, on the day the entry has in UTC.
void TestInstallTree::releaseIsTheChangelogsLatest()
{
    const ToolRun unpacked =
        RunTool(QStringLiteral("gzip"),
                {"--decompress", "--stdout", Installed(DocumentPath("changelog.gz"))});
    QVERIFY2(unpacked.Succeeded(), qPrintable(unpacked.Describe()));
    const ToolRun latest = RunTool(QStringLiteral("dpkg-parsechangelog"), {"--file", "-"},
                                   CleanEnvironment(), unpacked.standardOutput);
    QVERIFY2(latest.Succeeded(), qPrintable(latest.Describe()));
    const QString fields = QString::fromUtf8(latest.standardOutput);
    const QRegularExpression version(QStringLiteral("^Version: (.*)$"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpression timestamp(QStringLiteral("^Timestamp: (\\d+)$"),
                                       QRegularExpression::MultilineOption);
    QCOMPARE(version.match(fields).captured(1), QStringLiteral(BRULOMKA_VERSION));
    const QRegularExpressionMatch time = timestamp.match(fields);
    QVERIFY2(time.hasMatch(), qPrintable(fields));
    const QString day = QDateTime::fromSecsSinceEpoch(time.captured(1).toLongLong(), Qt::UTC)
                            .date()
                            .toString(Qt::ISODate);

    const QString metainfo = QString::fromUtf8(ReadFile(Installed(MetainfoPath())));
    // The first release there is the latest.
    const QString latestRelease =
        QRegularExpression(QStringLiteral("<release [^>]*>")).match(metainfo).captured();
    QCOMPARE(latestRelease, QStringLiteral("<release version=\"%1\" date=\"%2\"/>")
                                .arg(QStringLiteral(BRULOMKA_VERSION), day));
}

// The copyright file says what LICENSE says: its holder, and its text whole
// as the License field's continuation lines.
void TestInstallTree::copyrightIsTheLicence()
{
    const QString copyright = QString::fromUtf8(ReadFile(Installed(DocumentPath("copyright"))));
    const QString licence = QString::fromUtf8(ReadFile(QStringLiteral(LICENSE_FILE)));
    const QRegularExpressionMatch files =
        QRegularExpression(
            QStringLiteral("\\nFiles: \\*\\nCopyright: (.*)\\nLicense: MIT\\n((?: .*\\n)+)$"))
            .match(copyright);
    QVERIFY2(files.hasMatch(), qPrintable(copyright));
    QVERIFY2(licence.contains(QStringLiteral("\nCopyright (c) %1\n").arg(files.captured(1))),
             qPrintable(files.captured(1)));
    QString text;
    for (const QString &line : files.captured(2).split(u'\n', Qt::SkipEmptyParts))
        text += (line == QStringLiteral(" .") ? QString() : line.mid(1)) + u'\n';
    QVERIFY2(licence.endsWith(u'\n' + text), qPrintable(text));
}

// The desktop finds the icon and the entry by these names, and the window by
// its class.
void TestInstallTree::namesAgree()
{
    const QSettings entry(DesktopEntry(), QSettings::IniFormat);
    QCOMPARE(entry.value("Desktop Entry/Icon").toString(), appId);
    QCOMPARE(entry.value("Desktop Entry/Exec").toString(), QStringLiteral("brulomka"));
    QCOMPARE(entry.value("Desktop Entry/StartupWMClass").toString(), QStringLiteral("brulomka"));

    QFile metainfo(Installed(MetainfoPath()));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(metainfo.readAll());
    QVERIFY2(text.contains(QStringLiteral("<id>%1</id>").arg(appId)), qPrintable(text));
    QVERIFY2(
        text.contains(
            QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(appId)),
        qPrintable(text));
}

void TestInstallTree::iconPictures_data()
{
    QTest::addColumn<int>("size");

    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

// Each size is the drawing itself: a maroon B in front of its silver band,
// rising to the upper right, on white.
void TestInstallTree::iconPictures()
{
    QFETCH(int, size);

    const QString path = Installed(IconPath(size));
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    const QColor white(0xff, 0xff, 0xff);
    const QColor silver(0xc0, 0xc0, 0xc0);
    const QColor maroon(0x80, 0x00, 0x00);
    const IconSpot spots[] = {
        {{1, 1}, white},    {{30, 30}, white}, {{6, 20}, maroon}, {{14, 28}, maroon},
        {{12, 16}, silver}, {{14, 6}, silver}, {{20, 8}, silver},
    };
    for (const IconSpot &spot : spots) {
        const QPoint pixel = (spot.place * size / 32).toPoint();
        QVERIFY2(icon.pixelColor(pixel) == spot.color,
                 qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                .arg(pixel.x())
                                .arg(pixel.y())
                                .arg(icon.pixelColor(pixel).name(), spot.color.name())));
    }
}

void TestInstallTree::windowIconIsTheInstalledOne_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("16x16") << 16;
    QTest::newRow("32x32") << 32;
}

void TestInstallTree::windowIconIsTheInstalledOne()
{
    QFETCH(int, size);

    const QImage window(QStringLiteral(":/ui/icons/brulomka-%1.png").arg(size));
    const QImage installed(Installed(IconPath(size)));
    QVERIFY(!window.isNull());
    QCOMPARE(window, installed);
}

void TestInstallTree::manualPages_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("builtProgram");

    QTest::newRow("brulomka") << "brulomka" << BRULOMKA;
    QTest::newRow("brulomka-render") << "brulomka-render" << BRULOMKA_RENDER;
}

// man reads the page, with no complaint from groff, and it lists every option
// --help does.
void TestInstallTree::manualPages()
{
    QFETCH(QString, program);
    QFETCH(QString, builtProgram);

    const QString page = Installed(QStringLiteral("share/man/man1/%1.1.gz").arg(program));
    const ToolRun whatis = RunTool(QStringLiteral("lexgrog"), {page});
    QVERIFY2(whatis.Succeeded(), qPrintable(whatis.Describe()));
    QVERIFY2(whatis.standardOutput.contains(": \"" + program.toUtf8() + " - "),
             qPrintable(whatis.Describe()));

    QProcessEnvironment environment = CleanEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    const ToolRun man =
        RunTool(QStringLiteral("man"), {"--warnings=w", "-E", "UTF-8", "-l", page}, environment);
    QVERIFY2(man.Succeeded() && man.standardError.isEmpty(), qPrintable(man.Describe()));
    const QString text = QString::fromUtf8(man.standardOutput);
    for (const char *section : {"NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "EXAMPLES"})
        QVERIFY2(
            text.contains(QRegularExpression(QStringLiteral("^%1$").arg(QLatin1StringView(section)),
                                             QRegularExpression::MultilineOption)),
            section);
    QVERIFY2(text.contains(QStringLiteral("sem píš")), "the page is not UTF-8");

    const ToolRun help = RunTool(builtProgram, {"--help"});
    QVERIFY2(help.Succeeded(), qPrintable(help.Describe()));
    const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--[\\w-]+)"),
                                    QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch &match :
         option.globalMatch(QString::fromUtf8(help.standardOutput))) {
        ++options;
        QVERIFY2(text.contains(match.captured(1)), qPrintable(match.captured(1)));
    }
    QVERIFY2(options >= 3, qPrintable(QString::fromUtf8(help.standardOutput)));
}

QTEST_GUILESS_MAIN(TestInstallTree)

#include "tst_install_tree.moc"
