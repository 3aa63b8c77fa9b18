// SPDX-License-Identifier: MIT
#include "childprocess.h"

#include <QProcess>
#include <QTest>

namespace {

// BRULOMKA has to expand to a string literal, because QStringLiteral takes nothing else.
const QString program = QStringLiteral(BRULOMKA);

struct Result
{
    // Stays -1 when the program could not be started, ran too long or crashed. The tests expect 0
    // or 1, so such a run fails their check.
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// The window's program as started from a terminal with no display at all, as
// help2man, a package build or an ssh session starts it.
Result RunWithoutDisplay(const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(CleanEnvironment());
    process.start(program, arguments);
    // The program meets end of input at once, so a read of standard input cannot keep the test
    // waiting.
    process.closeWriteChannel();
    Result result;
    // waitForFinished() also returns false when the program did not start or outlasted its default
    // time limit. The result then goes back untouched, with both outputs empty.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

QString Describe(const Result &result)
{
    // The two outputs are filled in by one arg() call, so a "%3" printed by the program is shown
    // as it is and not replaced.
    return QStringLiteral("exit code %1, standard output \"%2\", standard error \"%3\"")
        .arg(result.exitCode)
        .arg(QString::fromUtf8(result.standardOutput), QString::fromUtf8(result.standardError));
}

} // namespace

class TestBrulomkaOptions : public QObject
{
    Q_OBJECT

private slots:
    void answeredWithoutDisplay_data();
    void answeredWithoutDisplay();
    void otherArgumentsStartTheWindow_data();
    void otherArgumentsStartTheWindow();
};

void TestBrulomkaOptions::answeredWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentioned");

    const QStringList help{"Usage: ", "Tieňuj", "brulomka-render", "--help", "--version"};
    QTest::newRow("--help") << QStringList{"--help"} << help;
    QTest::newRow("-h") << QStringList{"-h"} << help;
    QTest::newRow("--help-all") << QStringList{"--help-all"} << help;
    QTest::newRow("after a Qt option") << QStringList{"-style", "fusion", "--help"} << help;
    // The line feed is part of the expected text, so a version followed by anything else on its
    // line fails.
    const QStringList version{QStringLiteral("brulomka " BRULOMKA_VERSION "\n")};
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
}

void TestBrulomkaOptions::answeredWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentioned);

    const Result result = RunWithoutDisplay(arguments);
    QVERIFY2(result.exitCode == 0 && result.standardError.isEmpty(), qPrintable(Describe(result)));
    const QString text = QString::fromUtf8(result.standardOutput);
    for (const QString &each : mentioned)
        QVERIFY2(text.contains(each), qPrintable(each + u'\n' + Describe(result)));
}

// Anything else starts the window as ever, which without a display says so in
// one line; Qt's own single-dash options are not bundles of -h and -v.
void TestBrulomkaOptions::otherArgumentsStartTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("none") << QStringList{};
    // Read as bundles, "-stylesheet" holds an h and "-visual" starts with v; either would end in
    // exit code 0 with text on standard output instead of the display error.
    QTest::newRow("-stylesheet") << QStringList{"-stylesheet", "none.qss"};
    QTest::newRow("-visual") << QStringList{"-visual", "0x21"};
    QTest::newRow("an unknown option") << QStringList{"--verbose"};
}

void TestBrulomkaOptions::otherArgumentsStartTheWindow()
{
    QFETCH(QStringList, arguments);

    const Result result = RunWithoutDisplay(arguments);
    // The prefix together with a single line feed leaves no room for another message before or
    // after the error.
    QVERIFY2(result.exitCode == 1 && result.standardOutput.isEmpty() &&
                 result.standardError.startsWith("brulomka: cannot open a display") &&
                 result.standardError.count('\n') == 1,
             qPrintable(Describe(result)));
}

// The test needs no display itself, as this main makes only a QCoreApplication.
QTEST_GUILESS_MAIN(TestBrulomkaOptions)

#include "tst_brulomka_options.moc"
