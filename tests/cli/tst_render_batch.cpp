// SPDX-License-Identifier: MIT
#include "batchjobs.h"
#include "filecontents.h"
#include "rendercommand.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

using Options = QJsonObject;

Q_DECLARE_METATYPE(Options)

class TestRenderBatch : public QObject
{
    Q_OBJECT

private slots:
    void sameBytesAsSingleCommand_data();
    void sameBytesAsSingleCommand();
    void commandLineDefaults_data();
    void commandLineDefaults();
    void badLine_data();
    void badLine();
    void failuresInLineOrder();
    void exitCode_data();
    void exitCode();
    void laterLineWins();
    void lineForms_data();
    void lineForms();
    void lineTooLong();
    void badCommandLine_data();
    void badCommandLine();
    void stopSignal_data();
    void stopSignal();
    void progressOnTerminal();
    void manyLinesOnEveryCore();
    void folderRemovedDuringBatch();
    void standardOutputClosed();
};

void TestRenderBatch::sameBytesAsSingleCommand_data()
{
    QTest::addColumn<Options>("line");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("defaults") << Options{} << QStringList{};
    QTest::newRow("text, height, colour")
        << Options{{"text", "sem píš 1"}, {"height", 40}, {"color", "clMaroon"}}
        << QStringList{"--text", "sem píš 1", "--height", "40", "--color", "clMaroon"};
    QTest::newRow("height as the size box reads it")
        << Options{{"height", "$20"}} << QStringList{"--height", "$20"};
    QTest::newRow("negative height")
        << Options{{"height", -120}} << QStringList{"--height", "-120"};
    QTest::newRow("colour number") << Options{{"color", -2147483633.0}, {"height", 60}}
                                   << QStringList{"--color", "0x8000000F", "--height", "60"};
    QTest::newRow("colour #RRGGBB") << Options{{"color", "#1060c0"}, {"height", 60}}
                                    << QStringList{"--color", "#1060c0", "--height", "60"};
    QTest::newRow("scale") << Options{{"scale", 2}, {"height", 40}}
                           << QStringList{"--scale", "2", "--height", "40"};
    QTest::newRow("scale as text") << Options{{"scale", "1.5"}, {"height", 40}}
                                   << QStringList{"--scale", "1.5", "--height", "40"};
    QTest::newRow("transparent") << Options{{"background", "transparent"}, {"height", 60}}
                                 << QStringList{"--background", "transparent", "--height", "60"};
    QTest::newRow("size") << Options{{"size", "360x110"}, {"height", 48}}
                          << QStringList{"--size", "360x110", "--height", "48"};
    QTest::newRow("fit") << Options{{"fit", true}, {"height", 60}, {"text", "Brulomka"}}
                         << QStringList{"--fit", "--height", "60", "--text", "Brulomka"};
    QTest::newRow("right to left and emoji") << Options{{"text", "שלום 😀"}, {"height", 50}}
                                             << QStringList{"--text", "שלום 😀", "--height", "50"};
    QTest::newRow("empty text") << Options{{"text", ""}} << QStringList{"--text", ""};
    for (const char *format : {"jpeg", "webp", "bmp", "tiff", "svg", "pdf"})
        QTest::addRow("%s", format) << Options{{"format", format}, {"height", 40}}
                                    << QStringList{"--format", format, "--height", "40"};
}

void TestRenderBatch::sameBytesAsSingleCommand()
{
    QFETCH(Options, line);
    QFETCH(QStringList, arguments);

    const QTemporaryDir folder;
    line.insert("output", "picture");
    const Result result = RunBatchFile(folder.path(), JobLine(line));
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const QByteArray written = ReadFile(folder.filePath("picture"));
    QVERIFY(!written.isEmpty());
    QVERIFY(Timeless(written) == Timeless(SinglePicture(arguments)));
}

void TestRenderBatch::commandLineDefaults_data()
{
    QTest::addColumn<QStringList>("defaults");
    QTest::addColumn<Options>("line");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("every line takes them")
        << QStringList{"--height", "60", "--color", "clRed"} << Options{{"text", "a"}}
        << QStringList{"--height", "60", "--color", "clRed", "--text", "a"};
    QTest::newRow("a line's own value wins")
        << QStringList{"--height", "60", "--color", "clRed"} << Options{{"height", 30}}
        << QStringList{"--height", "30", "--color", "clRed"};
    QTest::newRow("--format for every output")
        << QStringList{"--format", "svg"} << Options{} << QStringList{"--format", "svg"};
    QTest::newRow("a line's size instead of --fit")
        << QStringList{"--fit", "--height", "40"} << Options{{"size", "100x50"}}
        << QStringList{"--size", "100x50", "--height", "40"};
    QTest::newRow("a line's fit instead of --size")
        << QStringList{"--size", "100x50", "--height", "40"} << Options{{"fit", true}}
        << QStringList{"--fit", "--height", "40"};
    QTest::newRow("a line's fit false") << QStringList{"--fit", "--height", "40"}
                                        << Options{{"fit", false}} << QStringList{"--height", "40"};
    QTest::newRow("--scale with a line's size")
        << QStringList{"--scale", "2"} << Options{{"size", "100x50"}}
        << QStringList{"--scale", "2", "--size", "100x50"};
}

void TestRenderBatch::commandLineDefaults()
{
    QFETCH(QStringList, defaults);
    QFETCH(Options, line);
    QFETCH(QStringList, arguments);

    const QTemporaryDir folder;
    line.insert("output", "picture.png");
    const Result result = RunBatchFile(folder.path(), JobLine(line), defaults);
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    QVERIFY(ReadFile(folder.filePath("picture.png")) == SinglePicture(arguments));
}

void TestRenderBatch::badLine_data()
{
    QTest::addColumn<QByteArray>("line");
    // What the line on standard error must say for the user to find the mistake.
    QTest::addColumn<QString>("named");

    QTest::newRow("not JSON") << QByteArray("text: sem píš") << "not a JSON object";
    QTest::newRow("cut short") << QByteArray(R"({"output": "a.png")") << "not JSON";
    QTest::newRow("not UTF-8") << QByteArray("{\"output\": \"a\xff.png\"}") << "not JSON";
    QTest::newRow("an array") << QByteArray(R"(["a.png"])") << "not a JSON object";
    QTest::newRow("a string") << QByteArray(R"("a.png")") << "not a JSON object";
    QTest::newRow("a number") << QByteArray("42") << "not a JSON object";
    QTest::newRow("no output") << QByteArray(R"({"text": "a"})") << "\"output\" is needed";
    QTest::newRow("unknown key") << QByteArray(R"({"output": "a.png", "colour": "clRed"})")
                                 << "unknown key \"colour\"";
    QTest::newRow("a dashed key") << QByteArray(R"({"output": "a.png", "--height": 3})")
                                  << "unknown key \"--height\"";
    QTest::newRow("text not a string")
        << QByteArray(R"({"output": "a.png", "text": 5})") << "\"text\" takes a string";
    QTest::newRow("output not a string")
        << QByteArray(R"({"output": 5})") << "\"output\" takes a string";
    QTest::newRow("output empty") << QByteArray(R"({"output": ""})") << "\"output\" takes a file";
    QTest::newRow("height fraction")
        << QByteArray(R"({"output": "a.png", "height": 1.5})") << "\"height\" takes a whole number";
    QTest::newRow("height beyond 32 bits")
        << QByteArray(R"({"output": "a.png", "height": 2147483648})") << "\"height\"";
    QTest::newRow("height text") << QByteArray(R"({"output": "a.png", "height": "abc"})")
                                 << "\"height\" takes a whole number";
    QTest::newRow("height null") << QByteArray(R"({"output": "a.png", "height": null})")
                                 << "\"height\" takes a string or a number";
    QTest::newRow("colour") << QByteArray(R"({"output": "a.png", "color": "clMaroonish"})")
                            << "\"color\" takes a colour";
    QTest::newRow("scale") << QByteArray(R"({"output": "a.png", "scale": 17})")
                           << "\"scale\" takes a number from 0.1 to 16";
    QTest::newRow("scale a decimal beside the range")
        << QByteArray(R"({"output": "a.png", "scale": 0.09})")
        << "\"scale\" takes a number from 0.1 to 16, not \"0.09\"";
    QTest::newRow("size") << QByteArray(R"({"output": "a.png", "size": "0x10"})")
                          << "\"size\" takes WIDTHxHEIGHT";
    QTest::newRow("size too large at scale")
        << QByteArray(R"({"output": "a.png", "size": "10000x10", "scale": 2})") << "\"size\"";
    QTest::newRow("size and fit") << QByteArray(
                                         R"({"output": "a.png", "size": "9x9", "fit": true})")
                                  << "\"size\" and \"fit\" cannot be used together";
    QTest::newRow("fit not a switch")
        << QByteArray(R"({"output": "a.png", "fit": "yes"})") << "\"fit\" takes true or false";
    QTest::newRow("format") << QByteArray(R"({"output": "a.png", "format": "gif"})")
                            << "\"format\" takes";
    QTest::newRow("extension") << QByteArray(R"({"output": "a.gif"})") << "\"output\" takes";
    QTest::newRow("transparent JPEG")
        << QByteArray(R"({"output": "a.jpg", "background": "transparent"})")
        << "\"background\" transparent needs a format";
    QTest::newRow("lone surrogate")
        << QByteArray(R"({"output": "a\udc80.png"})") << "\"output\" holds a lone surrogate";
}

void TestRenderBatch::badLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, named);

    const QTemporaryDir folder;
    const QByteArray lines =
        JobLine({{"output", "before.png"}}) + line + '\n' + JobLine({{"output", "after.png"}});
    const Result result = RunBatchInput(folder.path(), lines);
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    const QStringList failures = FailureLines(result);
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.constFirst().startsWith("line 2: "), qPrintable(failures.constFirst()));
    QVERIFY2(failures.constFirst().contains(named), qPrintable(failures.constFirst()));
    // The run goes on: the lines around it are written, and nothing else.
    QVERIFY(!ReadFile(folder.filePath("before.png")).isEmpty());
    QVERIFY(!ReadFile(folder.filePath("after.png")).isEmpty());
    QVERIFY(!QFile::exists(folder.filePath("a.png")));
}

void TestRenderBatch::failuresInLineOrder()
{
    const QTemporaryDir folder;
    QByteArray lines;
    QStringList expected;
    // Pictures that take long and short to make, so that the later are
    // done before the earlier.
    for (int line = 1; line <= 40; ++line) {
        const bool slow = line % 8 == 1;
        const QString output = line % 4 == 0 ? QStringLiteral("missing/%1.png").arg(line)
                                             : QStringLiteral("%1.png").arg(line);
        if (line % 5 == 0) {
            lines += "{\"output\": \"bad.png\", \"height\": \"bad\"}\n";
            expected << QStringLiteral("line %1: \"height\"").arg(line);
            continue;
        }
        lines += JobLine({{"output", output}, {"height", slow ? 200 : 1}, {"scale", slow ? 8 : 1}});
        if (line % 4 == 0)
            expected << QStringLiteral("line %1: cannot write \"%2\"").arg(line).arg(output);
    }
    const Result result = RunBatchFile(folder.path(), lines);
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    const QStringList failures = FailureLines(result);
    QCOMPARE(failures.size(), expected.size());
    for (qsizetype i = 0; i < failures.size(); ++i)
        QVERIFY2(failures[i].startsWith(expected[i]), qPrintable(failures[i]));
}

void TestRenderBatch::exitCode_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("exitCode");

    const QByteArray good = JobLine({{"output", "good.png"}});
    const QByteArray unwritable = JobLine({{"output", "missing/folder.png"}});
    const QByteArray belowFile = JobLine({{"output", "good.png/below.png"}});
    const QByteArray full = JobLine({{"output", "/dev/full"}});
    const QByteArray bad = "{}\n";
    QTest::newRow("every picture written") << good + good << 0;
    QTest::newRow("empty batch") << QByteArray() << 0;
    QTest::newRow("blank lines only") << QByteArray("\n  \n\t\r\n") << 0;
    QTest::newRow("a byte order mark only") << QByteArray("\xEF\xBB\xBF") << 0;
    QTest::newRow("a missing folder") << good + unwritable + good << 1;
    QTest::newRow("below a file") << good + belowFile << 1;
    QTest::newRow("a full disk") << full + good << 1;
    QTest::newRow("a bad line") << good + bad + good << 2;
    QTest::newRow("a bad line and a failed write") << unwritable + bad << 2;
}

void TestRenderBatch::exitCode()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, exitCode);

    const QTemporaryDir folder;
    const Result result = RunBatchInput(folder.path(), lines);
    QVERIFY2(result.ExitedWith(exitCode), qPrintable(Describe(result)));
    QCOMPARE(result.standardError.isEmpty(), exitCode == 0);
    QVERIFY(result.standardOutput.isEmpty());
}

void TestRenderBatch::laterLineWins()
{
    const QTemporaryDir folder;
    QList<Options> lines;
    // The same file by other names, and pictures that take long and short
    // to make, so that a later one would be done first.
    const QStringList names{"same.png",        "./same.png",
                            "sub/../same.png", folder.filePath("same.png"),
                            "link/same.png",   "to-same.png"};
    QVERIFY(QDir(folder.path()).mkdir("sub"));
    QVERIFY(QFile::link(folder.path(), folder.filePath("link")));
    // A link to the file before there is one.
    QVERIFY(QFile::link("same.png", folder.filePath("to-same.png")));
    for (int line = 0; line < 60; ++line)
        lines << Options{{"output", names[line % names.size()]},
                         {"text", QStringLiteral("line %1").arg(line)},
                         {"height", line % 3 == 0 ? 200 : 20},
                         {"scale", line % 3 == 0 ? 6 : 1}};
    const Result result = RunBatchFile(folder.path(), JobLines(lines));
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    QVERIFY(ReadFile(folder.filePath("same.png")) ==
            SinglePicture({"--text", "line 59", "--height", "20"}));
}

void TestRenderBatch::lineForms_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("fromFile");
    // The line a bad last line is reported at.
    QTest::addColumn<int>("badAt");

    const QByteArray good = R"({"output": "a.png", "height": 30})";
    QTest::newRow("CRLF") << good + "\r\n" + good + "\r\n{\r\n" << true << 3;
    QTest::newRow("no final line break") << good + "\n" + "{" << false << 2;
    QTest::newRow("blank lines counted") << "\n\n" + good + "\n   \n{\n" << false << 5;
    QTest::newRow("white space around") << "  " + good + "  \t\n{\n" << true << 2;
    // As editors on other systems save UTF-8.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + good + "\n{\n" << false << 2;
    QTest::newRow("byte order mark on a line of its own") << "\xEF\xBB\xBF\n" + good + "\n{\n"
                                                          << true << 3;
}

void TestRenderBatch::lineForms()
{
    QFETCH(QByteArray, lines);
    QFETCH(bool, fromFile);
    QFETCH(int, badAt);

    const QTemporaryDir folder;
    const Result result =
        fromFile ? RunBatchFile(folder.path(), lines) : RunBatchInput(folder.path(), lines);
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    const QStringList failures = FailureLines(result);
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.constFirst().startsWith(QStringLiteral("line %1: ").arg(badAt)),
             qPrintable(failures.constFirst()));
    QVERIFY(ReadFile(folder.filePath("a.png")) == SinglePicture({"--height", "30"}));
}

void TestRenderBatch::lineTooLong()
{
    const QTemporaryDir folder;
    // One byte longer than a line may be: a text of the longest length
    // in a line that cannot also hold its quotes and key.
    const QByteArray longLine =
        R"({"output": "long.png", "text": ")" + QByteArray(16 * 1024 * 1024, 'a') + "\"}\n";
    const QByteArray lines = longLine + JobLine({{"output", "after.png"}});
    const Result result = RunBatchFile(folder.path(), lines);
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    QCOMPARE(FailureLines(result),
             QStringList{"line 1: longer than 16 MiB, the longest line read"});
    QVERIFY(!QFile::exists(folder.filePath("long.png")));
    QVERIFY(!ReadFile(folder.filePath("after.png")).isEmpty());
}

void TestRenderBatch::badCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    QTest::newRow("--text") << QStringList{"--batch", "-", "--text", "a"} << "--text";
    QTest::newRow("--text-file") << QStringList{"--batch", "-", "--text-file", "-"}
                                 << "--text-file";
    QTest::newRow("--output") << QStringList{"--batch", "-", "--output", "a.png"} << "--output";
    QTest::newRow("bad default") << QStringList{"--batch", "-", "--height", "abc"} << "--height";
    QTest::newRow("bad default format")
        << QStringList{"--batch", "-", "--format", "gif"} << "--format";
    QTest::newRow("default size at scale")
        << QStringList{"--batch", "-", "--size", "10000x10", "--scale", "2"} << "--size";
    QTest::newRow("missing file") << QStringList{"--batch", "missing.jsonl"}
                                  << "cannot read --batch \"missing.jsonl\"";
    QTest::newRow("a folder") << QStringList{"--batch", "."} << "cannot read --batch \".\"";
    QTest::newRow("below a file") << QStringList{"--batch", "/dev/null/jobs"}
                                  << "cannot read --batch";
}

void TestRenderBatch::badCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    const QTemporaryDir folder;
    // A line that would be written, were the command line right.
    const Result result =
        Command(arguments, folder.path()).Input(JobLine({{"output", "a.png"}})).Run();
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(QString::fromUtf8(result.standardError).contains(named), qPrintable(Describe(result)));
    QVERIFY(!QFile::exists(folder.filePath("a.png")));
}

void TestRenderBatch::stopSignal_data()
{
    QTest::addColumn<int>("signal");
    // A second signal ends the batch at once.
    QTest::addColumn<bool>("twice");

    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGINT twice") << SIGINT << true;
    QTest::newRow("SIGTERM twice") << SIGTERM << true;
}

void TestRenderBatch::stopSignal()
{
    QFETCH(int, signal);
    QFETCH(bool, twice);

    const QTemporaryDir folder;
    RunningBatch batch(folder.path());
    QStringList names;
    QList<Options> lines;
    // Large pictures, each a while in the making, so that the signal finds
    // some in hand.
    for (int line = 1; line <= 200; ++line) {
        names << QStringLiteral("%1.png").arg(line);
        lines << Options{{"output", names.constLast()}, {"height", 200}, {"scale", 8}};
    }
    batch.Feed(JobLines(lines));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath("1.png")), 60000);
    // Standard input stays open: the batch is waiting for more when it stops.
    const Result result = batch.Stop(signal, twice);
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QVERIFY2(result.standardError.isEmpty(), qPrintable(Describe(result)));
    QVERIFY(HoldsOnlyWholePictures(folder.path(), names));
    QVERIFY(!QFile::exists(folder.filePath("200.png")));
}

void TestRenderBatch::progressOnTerminal()
{
    const QTemporaryDir folder;
    // The first picture takes a while, so that the count of the lines is
    // in before it is done.
    QVERIFY(WriteFile(folder.filePath("jobs.jsonl"),
                      JobLine({{"output", "a.png"}, {"height", 200}, {"scale", 8}}) + "\n" +
                          JobLine({{"output", "b.png"}}) + "{}\n" +
                          JobLine({{"output", "c.png"}})));
    // script gives the command a terminal, and shows what it wrote there.
    const Result result =
        Command({"-qfec", RenderProgram() + " --batch jobs.jsonl", "/dev/null"}, folder.path())
            .Program("/usr/bin/script")
            .Run();
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    const QString screen = QString::fromUtf8(result.standardOutput);
    QVERIFY2(screen.contains(QRegularExpression(
                 "\\rbrulomka-render: \\d of 4 pictures written, \\d+ a second\\x1b\\[K")),
             qPrintable(screen));
    // The bad line stands on a line of its own, the counting line cleared
    // before it and at the end.
    QVERIFY2(screen.contains("\r\x1b[Kbrulomka-render: line 4: "), qPrintable(screen));
    QVERIFY2(screen.endsWith("\r\x1b[K"), qPrintable(screen));
    QVERIFY(!ReadFile(folder.filePath("c.png")).isEmpty());
}

// Ten thousand lines on every core: good ones, bad ones, and many naming the
// same few files. Every file holds the picture of the last good line naming
// it, byte for byte as the single command writes it, and standard error
// names exactly the bad lines, in order.
void TestRenderBatch::manyLinesOnEveryCore()
{
    constexpr int lines = 10000;
    // Small pictures of a few kinds, each drawn once by the single command.
    const QList<QStringList> kinds{
        {"--size", "64x32", "--height", "20"},
        {"--size", "64x32", "--height", "-30", "--color", "clRed"},
        {"--size", "40x40", "--height", "12", "--text", "שלום"},
        {"--size", "64x32", "--height", "20", "--background", "transparent"},
        {"--size", "48x24", "--height", "9", "--scale", "1.5"},
    };
    QList<QByteArray> expected;
    for (const QStringList &kind : kinds)
        expected << SinglePicture(kind);
    const auto options = [](const QStringList &kind) {
        Options line;
        for (qsizetype i = 0; i + 1 < kind.size(); i += 2) {
            const QString key = kind[i].sliced(2);
            line.insert(key, kind[i + 1]);
        }
        return line;
    };

    const QTemporaryDir folder;
    QByteArray batch;
    QStringList bad;
    QHash<QString, qsizetype> lastKind;
    for (int line = 1; line <= lines; ++line) {
        if (line % 97 == 0) {
            batch += line % 2 ? "{\"output\": \"x.png\", \"size\": \"0x0\"}\n" : "not json\n";
            bad << QStringLiteral("line %1: ").arg(line);
            continue;
        }
        const qsizetype kind = (line * 7) % kinds.size();
        // One line in three writes one of eleven files again.
        const QString output = line % 3 == 0 ? QStringLiteral("shared-%1.png").arg(line % 11)
                                             : QStringLiteral("%1.png").arg(line);
        Options job = options(kinds[kind]);
        job.insert("output", output);
        batch += JobLine(job);
        lastKind[output] = kind;
    }
    const Result result = RunBatchFile(folder.path(), batch);
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result).left(2000)));
    const QStringList failures = FailureLines(result);
    QCOMPARE(failures.size(), bad.size());
    for (qsizetype i = 0; i < failures.size(); ++i)
        QVERIFY2(failures[i].startsWith(bad[i]), qPrintable(failures[i]));
    int differing = 0;
    for (auto file = lastKind.cbegin(); file != lastKind.cend(); ++file)
        differing += ReadFile(folder.filePath(file.key())) != expected[file.value()];
    QCOMPARE(differing, 0);
}

// A folder the batch writes into goes away while it runs: the pictures for
// it are failures like any other, and the batch goes on with the rest.
void TestRenderBatch::folderRemovedDuringBatch()
{
    const QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("going"));
    RunningBatch batch(folder.path());
    batch.Feed(JobLine({{"output", "going/1.png"}}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath("going/1.png")), 60000);
    QVERIFY(QDir(folder.filePath("going")).removeRecursively());
    batch.Feed(JobLine({{"output", "going/2.png"}}) + JobLine({{"output", "stays.png"}}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath("stays.png")), 60000);
    const Result result = batch.Finish();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QCOMPARE(FailureLines(result),
             QStringList{"line 2: cannot write \"going/2.png\": No such file or directory"});
    QVERIFY(ReadFile(folder.filePath("stays.png")) == SinglePicture({}));
}

// What reads the pictures from standard output goes away: those pictures are
// failures, and the batch goes on with the files.
void TestRenderBatch::standardOutputClosed()
{
    const QTemporaryDir folder;
    RunningBatch batch(folder.path(), true);
    batch.Feed(JobLine({{"output", "a.png"}}) + JobLine({{"output", "-"}}));
    // Its input still open, the batch ends by itself, as a filter piped
    // into head does, with the one line that says why.
    const Result result = batch.Ended();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QCOMPARE(FailureLines(result), QStringList{"line 2: cannot write \"-\": Broken pipe"});
    QVERIFY(ReadFile(folder.filePath("a.png")) == SinglePicture({}));
}

QTEST_GUILESS_MAIN(TestRenderBatch)
#include "tst_render_batch.moc"
