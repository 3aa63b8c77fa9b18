// SPDX-License-Identifier: MIT
#include "builtpackage.h"
#include "filecontents.h"
#include "toolrun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The package as Debian's own checkers read it: lintian for the package
// as a whole, hardening-check for the programs in it.
class TestPackageChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lintianReportsNothing();
    void programsAreHardened_data();
    void programsAreHardened();
    void sourcesAreFortified();

private:
    QTemporaryDir packages_;
    QTemporaryDir unpacked_;
    QString package_;
};

void TestPackageChecks::initTestCase()
{
    QVERIFY(packages_.isValid());
    QVERIFY(unpacked_.isValid());
    const BuiltPackage built = BuildPackage(packages_.path());
    QVERIFY2(built.problem.isEmpty(), qPrintable(built.problem));
    package_ = built.path;
    const ToolRun unpack =
        RunTool(QStringLiteral("dpkg-deb"), {"--extract", package_, unpacked_.path()});
    QVERIFY2(unpack.Succeeded(), qPrintable(unpack.Describe()));
}

// Every check lintian has, the pedantic ones included, with no configuration
// of this machine's to change them. The package has nothing to report, down
// to what lintian only informs of (an unneeded section left by the strip, for
// one), so whatever it reports is new and fails.
void TestPackageChecks::lintianReportsNothing()
{
    const ToolRun lintian =
        RunTool(QStringLiteral("lintian"), {"--no-cfg", "--pedantic", "--display-info", "--fail-on",
                                            "error,warning,info,pedantic", "--", package_});
    QVERIFY2(lintian.Succeeded(), qPrintable(lintian.Describe()));
}

void TestPackageChecks::programsAreHardened_data()
{
    QTest::addColumn<QString>("program");

    QTest::newRow("the window") << "usr/bin/brulomka";
    QTest::newRow("the renderer") << "usr/bin/brulomka-render";
}

// As the package holds them, stripped: PIE, the stack protector, and full
// RELRO with BIND_NOW. hardening-check's two other verdicts are left out.
// Control flow protection no program linked on Debian 12 can have: the
// linker marks a program so only when every object in it is, and the C
// library's start files are not. Fortify it sees only in calls to the
// checking (_chk) variants of libc's functions, and these programs have
// none: the only such functions they call, memcpy and memmove, they call on
// buffers whose size the compiler cannot know, so the calls stay plain.
void TestPackageChecks::programsAreHardened()
{
    QFETCH(QString, program);

    const ToolRun check =
        RunTool(QStringLiteral("hardening-check"),
                {"--nocfprotection", "--nofortify", QDir(unpacked_.path()).filePath(program)});
    QVERIFY2(check.Succeeded(), qPrintable(check.Describe()));
}

// Fortify, which hardening-check cannot see in the programs, is in the flags
// every source is compiled with. It works only in an optimised build, such as
// scripts/build makes for the package; a package made from another is not
// hardened, and fails here.
void TestPackageChecks::sourcesAreFortified()
{
    const QJsonArray commands =
        QJsonDocument::fromJson(ReadFile(QStringLiteral(COMPILE_COMMANDS))).array();
    QVERIFY2(!commands.isEmpty(), COMPILE_COMMANDS);
    // Level 0 would turn it off.
    const QRegularExpression fortified(QStringLiteral(" -D_FORTIFY_SOURCE=[1-9]"));
    QStringList unfortified;
    for (const QJsonValue &command : commands)
        if (!command[QStringLiteral("command")].toString().contains(fortified))
            unfortified << command[QStringLiteral("file")].toString();
    QVERIFY2(unfortified.isEmpty(), qPrintable(unfortified.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestPackageChecks)

#include "tst_package_checks.moc"
