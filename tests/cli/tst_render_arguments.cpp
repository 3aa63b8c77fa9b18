// SPDX-License-Identifier: MIT
// brulomka-render given what people and scripts give it: any character in
// any argument, words that Qt would take for its own options, names that
// Qt would take for its resources or that stand for descriptors, text
// without end, and values that would break a failure line.

#include "directoryentries.h"
#include "filecontents.h"
#include "rendercommand.h"
#include "residentmemory.h"
#include "smalldisk.h"
#include "watchedrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most text --text-file takes, as the help and the manual page state it.
constexpr qint64 longestTextKiB = 16 * 1024;
const QString longestTextName = QStringLiteral("16 MiB");

QString Characters(std::initializer_list<char32_t> characters)
{
    return QString::fromUcs4(characters.begin(), qsizetype(characters.size()));
}

// Nothing a terminal acts on or shows as nothing, but the line's end.
bool IsInert(const QByteArray &line)
{
    const QString text = QString::fromUtf8(line.chopped(1));
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

// Opens a FIFO for writing once the command opened it for reading, and gives
// it the text in two parts, the second once the command has read the first
// and so found the FIFO empty, as from a slow writer. Gives up when told that
// the command ended without opening it. Returns whether all of the text was
// written.
bool WriteSlowly(const QString &fifo, const QByteArray &text, const std::atomic<bool> &ended)
{
    int descriptor = -1;
    while (descriptor < 0 && !ended) {
        descriptor = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (descriptor < 0)
            QThread::msleep(10);
    }
    if (descriptor < 0)
        return false;
    ::fcntl(descriptor, F_SETFL, 0);
    const QByteArray first = text.first(text.size() / 2);
    const QByteArray second = text.sliced(first.size());
    bool written = ::write(descriptor, first.constData(), size_t(first.size())) == first.size();
    int unread = 0;
    while (written && !ended && ::ioctl(descriptor, FIONREAD, &unread) == 0 && unread > 0)
        QThread::msleep(1);
    written =
        written && ::write(descriptor, second.constData(), size_t(second.size())) == second.size();
    ::close(descriptor);
    return written;
}

} // namespace

class TestRenderArguments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCharacterInEveryArgument_data();
    void everyCharacterInEveryArgument();
    void qtOptionsAreTheCommandsWords_data();
    void qtOptionsAreTheCommandsWords();
    void fatalMessageIsSaid();
    void namesBeginningWithAColon_data();
    void namesBeginningWithAColon();
    void unprintableValueInAFailureLine_data();
    void unprintableValueInAFailureLine();
    void textWithoutEnd_data();
    void textWithoutEnd();
    void slowSource_data();
    void slowSource();
    void helpStatesTheLongestText();
    void descriptorNames_data();
    void descriptorNames();
    void folderCannotBeWritten_data();
    void folderCannotBeWritten();

private:
    // What the command holds to draw a short text, for the bounds on more.
    qint64 baselineKiB_ = 0;
};

void TestRenderArguments::initTestCase()
{
    const QTemporaryDir directory;
    const WatchedRun run = RunWatched(WithOutput({"--text", "sem"}), directory.path(),
                                      StandardInput::Empty, std::numeric_limits<qint64>::max());
    QVERIFY2(run.result.Succeeded(), qPrintable(Describe(run.result)));
    QVERIFY(run.peakKiB > 0);
    baselineKiB_ = run.peakKiB;
}

void TestRenderArguments::everyCharacterInEveryArgument_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plane 0") << Characters({0xE9, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF});
    // A character beyond it is a pair of surrogates; its low one is U+DC80
    // at the first and U+DCFF at the second.
    for (char32_t plane = 1; plane <= 16; ++plane)
        QTest::addRow("plane %u", unsigned(plane))
            << Characters({plane * 0x10000 + 0x80, plane * 0x10000 + 0xFF});
    QTest::newRow("U+1F4BB personal computer") << Characters({0x1F4BB});
    QTest::newRow("U+10FFFF, the last") << Characters({0x10FFFF});
}

// Given as --text and read from a file, the text draws the same picture, and
// the files are written and read by names that hold it.
void TestRenderArguments::everyCharacterInEveryArgument()
{
    QFETCH(QString, text);

    const QTemporaryDir directory;
    const QString textFile = text + QStringLiteral(".txt");
    const QString picture = text + QStringLiteral(".png");
    QVERIFY(WriteFile(directory.filePath(textFile), text.toUtf8()));
    const Result given =
        Command({"--height", "40", "--text", text, "--output", picture}, directory.path()).Run();
    QVERIFY2(given.Succeeded(), qPrintable(Describe(given)));
    const Result read = Command({"--height", "40", "--text-file", textFile, "--output", "read.png"},
                                directory.path())
                            .Run();
    QVERIFY2(read.Succeeded(), qPrintable(Describe(read)));
    const QByteArray written = ReadFile(directory.filePath(picture));
    QVERIFY(!written.isEmpty());
    QVERIFY(written == ReadFile(directory.filePath(QStringLiteral("read.png"))));
}

void TestRenderArguments::qtOptionsAreTheCommandsWords_data()
{
    QTest::addColumn<QString>("word");

    for (const char *word :
         {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
          "-geometry", "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-reverse", "-session",
          "-display", "-name", "-qmljsdebugger=port:1", "--platform", "--reverse"})
        QTest::newRow(word) << QString::fromLatin1(word);
}

// Each word is the text to draw and the output's name, as a word of any
// other kind would be.
void TestRenderArguments::qtOptionsAreTheCommandsWords()
{
    QFETCH(QString, word);

    const QTemporaryDir directory;
    const Result given =
        Command({"--height", "40", "--text", word, "--output", word}, directory.path()).Run();
    QVERIFY2(given.Succeeded(), qPrintable(Describe(given)));
    const Result reference = Render({"--height", "40", "--text=" + word});
    QVERIFY2(reference.Succeeded(), qPrintable(Describe(reference)));
    QVERIFY(!reference.written.isEmpty());
    QVERIFY(ReadFile(directory.filePath(word)) == reference.written);
    QCOMPARE(Entries(directory.path()), QStringList{word});
}

// Without its platform plugin Qt cannot start; what it says then is the
// only word of why, and it is the failure line.
void TestRenderArguments::fatalMessageIsSaid()
{
    const QTemporaryDir directory;
    const QString copy = directory.filePath(QStringLiteral("brulomka-render"));
    QVERIFY(QFile::copy(RenderProgram(), copy));
    QVERIFY(WriteFile(directory.filePath(QStringLiteral("qt.conf")),
                      "[Paths]\nPlugins=" + QFile::encodeName(directory.filePath("none")) + '\n'));

    const Result result = Command(WithOutput({}), directory.path()).Program(copy).Run();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(result.standardError.startsWith("brulomka-render: ") &&
                 result.standardError.contains("platform plugin"),
             qPrintable(Describe(result)));
    QVERIFY(!QFile::exists(directory.filePath(QStringLiteral("out.png"))));
}

void TestRenderArguments::namesBeginningWithAColon_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // What the one line on standard error says, or the file that is written.
    QTest::addColumn<QString>("outcome");

    QTest::newRow("text file :t.txt")
        << QStringList{"--text-file", ":t.txt", "--output", "out.png"} << 0 << "out.png";
    QTest::newRow("text file naming a file built into Qt")
        << QStringList{"--text-file", ":/qpdf/qpdfa_metadata.xml", "--output", "out.png"} << 2
        << "No such file or directory";
    QTest::newRow("output :out.png")
        << QStringList{"--text", "tá", "--output", ":out.png"} << 0 << ":out.png";
    QTest::newRow("output in a folder :")
        << QStringList{"--output", ":/out.png"} << 1 << "No such file or directory";
}

void TestRenderArguments::namesBeginningWithAColon()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outcome);

    const QTemporaryDir directory;
    // QTemporaryDir takes such a name for a resource too.
    const QString folder = directory.path() + u'/';
    QVERIFY(WriteFile(folder + QStringLiteral(":t.txt"), "t\xc3\xa1"));
    const Result result = Command(arguments, directory.path()).Run();
    QVERIFY2(result.ExitedWith(exitCode), qPrintable(Describe(result)));
    if (exitCode != 0) {
        QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
        QVERIFY2(result.standardError.contains(outcome.toUtf8()), qPrintable(Describe(result)));
        QCOMPARE(Entries(directory.path()), QStringList{":t.txt"});
        return;
    }
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const Result reference = Render({"--text", QStringLiteral("tá")});
    QVERIFY2(reference.Succeeded(), qPrintable(Describe(reference)));
    QVERIFY(ReadFile(folder + outcome) == reference.written);
}

void TestRenderArguments::unprintableValueInAFailureLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The value as the line shows it.
    QTest::addColumn<QString>("shown");

    const struct
    {
        const char *name;
        QString value;
        const char *shown;
    } colors[] = {
        {"line break", QStringLiteral("clRed\nclBlue"), R"("clRed\nclBlue")"},
        {"carriage return", QStringLiteral("clRed\r"), R"("clRed\r")"},
        {"tab", QStringLiteral("\tclRed"), R"("\tclRed")"},
        {"escape sequence", QStringLiteral("\x1b[31mred\x1b[0m"), R"("\u{1B}[31mred\u{1B}[0m")"},
        {"C1 control sequence introducer", QStringLiteral("\u009b31m"), R"("\u{9B}31m")"},
        {"delete", QStringLiteral("clRed\x7f"), R"("clRed\u{7F}")"},
        {"right-to-left override", QStringLiteral("\u202ederc"), R"("\u{202E}derc")"},
        {"line separator", QStringLiteral("a\u2028b"), R"("a\u{2028}b")"},
        {"quote and backslash", QStringLiteral("say \"a\\b\""), R"("say \"a\\b\"")"},
    };
    for (const auto &color : colors)
        QTest::addRow("color with a %s", color.name)
            << WithOutput({"--color", color.value}) << 2 << QString::fromUtf8(color.shown);
    QTest::newRow("height") << WithOutput({"--height", "1\n2"}) << 2 << R"("1\n2")";
    QTest::newRow("scale") << WithOutput({"--scale", "2\x1b[2J"}) << 2 << R"("2\u{1B}[2J")";
    QTest::newRow("stray argument") << WithOutput({"--text", "a", "b\nc"}) << 2 << R"("b\nc")";
    QTest::newRow("unknown option") << WithOutput({"--bo\ngus"}) << 2 << R"(bo\ngus)";
    QTest::newRow("text file") << WithOutput({"--text-file", "missing\n.txt"}) << 2
                               << R"("missing\n.txt")";
    QTest::newRow("output") << QStringList{"--output", "missing\n/out.png"} << 1
                            << R"("missing\n/out.png")";
}

// The line stays one line that a terminal takes nothing in for a command,
// and shows the value as it was given.
void TestRenderArguments::unprintableValueInAFailureLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);

    const QTemporaryDir directory;
    const Result result = Command(arguments, directory.path()).Run();
    QVERIFY2(result.ExitedWith(exitCode), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(IsInert(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(QString::fromUtf8(result.standardError).contains(shown), qPrintable(Describe(result)));
    QCOMPARE(Entries(directory.path()), QStringList());
}

void TestRenderArguments::textWithoutEnd_data()
{
    QTest::addColumn<QString>("textFile");
    QTest::addColumn<bool>("endlessInput");
    // What the named file holds, in KiB of "a"s and bytes more; none for a
    // file the case does not make.
    QTest::addColumn<qint64>("kib");
    QTest::addColumn<qint64>("bytesMore");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("/dev/zero") << "/dev/zero" << false << qint64(0) << qint64(0) << false;
    QTest::newRow("endless standard input") << "-" << true << qint64(0) << qint64(0) << false;
    QTest::newRow("a file a byte too long")
        << "text.txt" << false << longestTextKiB << qint64(1) << false;
    QTest::newRow("a file of the longest text")
        << "text.txt" << false << longestTextKiB << qint64(0) << true;
}

// More than the longest text is a bad command line, said in one line that
// names the limit; the command stops reading there and holds little more.
void TestRenderArguments::textWithoutEnd()
{
    QFETCH(QString, textFile);
    QFETCH(bool, endlessInput);
    QFETCH(qint64, kib);
    QFETCH(qint64, bytesMore);
    QFETCH(bool, drawn);

    const QTemporaryDir directory;
    if (kib > 0)
        QVERIFY(WriteFile(directory.filePath(textFile), QByteArray(kib * 1024 + bytesMore, 'a')));
    const QStringList before = Entries(directory.path());
    // AddressSanitizer's quarantine keeps what is freed resident.
    const qint64 allowedKiB = (MemoryIsSanitized ? 32 : 4) * longestTextKiB;
    const WatchedRun run = RunWatched(WithOutput({"--text-file", textFile}), directory.path(),
                                      endlessInput ? StandardInput::Endless : StandardInput::Empty,
                                      baselineKiB_ + 2 * allowedKiB);
    QVERIFY2(
        !run.stopped,
        qPrintable(
            QStringLiteral("stopped holding more than %1 kB").arg(baselineKiB_ + 2 * allowedKiB)));
    if (drawn) {
        QVERIFY2(run.result.Succeeded(), qPrintable(Describe(run.result)));
        QVERIFY(!ReadFile(directory.filePath(QStringLiteral("out.png"))).isEmpty());
    } else {
        QVERIFY2(run.result.ExitedWith(2), qPrintable(Describe(run.result)));
        QVERIFY2(IsOneLine(run.result.standardError), qPrintable(Describe(run.result)));
        QVERIFY2(run.result.standardError.contains(longestTextName.toUtf8()),
                 qPrintable(Describe(run.result)));
        QCOMPARE(Entries(directory.path()), before);
    }
    QCOMPARE(run.result.standardOutput, QByteArray());
    // What a pipe holds and a write of the feeder's may be given beyond
    // what was read.
    if (endlessInput)
        QVERIFY2(run.bytesFed < (longestTextKiB + 1024) * 1024,
                 qPrintable(QStringLiteral("read on to %1 bytes").arg(run.bytesFed)));
    QVERIFY2(run.peakKiB - baselineKiB_ <= allowedKiB,
             qPrintable(QStringLiteral("held %1 kB, %2 kB more than for a short text")
                            .arg(run.peakKiB)
                            .arg(run.peakKiB - baselineKiB_)));
}

void TestRenderArguments::slowSource_data()
{
    QTest::addColumn<QString>("textFile");
    QTest::addColumn<QString>("redirect");

    QTest::newRow("FIFO named") << "fifo"
                                << "";
    QTest::newRow("FIFO as standard input") << "-"
                                            << "<fifo";
}

// A FIFO that no one writes yet, and a writer that pauses, are waited for:
// the text drawn is all of it.
void TestRenderArguments::slowSource()
{
    QFETCH(QString, textFile);
    QFETCH(QString, redirect);

    const QTemporaryDir directory;
    const QString fifo = directory.filePath(QStringLiteral("fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    std::atomic<bool> ended = false;
    bool written = false;
    std::thread writer(
        [&] { written = WriteSlowly(fifo, QByteArray("sem p\xc3\xad\xc5\xa1\n"), ended); });
    const Result result =
        Command(WithOutput({"--height", "40", "--text-file", textFile}), directory.path())
            .Redirect(redirect)
            .Run();
    ended = true;
    writer.join();
    QVERIFY(written);
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const Result reference = Render({"--height", "40", "--text", QStringLiteral("sem píš")});
    QVERIFY2(reference.Succeeded(), qPrintable(Describe(reference)));
    QVERIFY(ReadFile(directory.filePath(QStringLiteral("out.png"))) == reference.written);
}

void TestRenderArguments::helpStatesTheLongestText()
{
    const QTemporaryDir directory;
    const Result result = Command({"--help"}, directory.path()).Run();
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    QVERIFY(result.standardOutput.contains(longestTextName.toUtf8()));
}

void TestRenderArguments::descriptorNames_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("redirect");

    QTest::newRow("/dev/stdout") << "/dev/stdout"
                                 << ">>app.log";
    QTest::newRow("/dev/fd/1") << "/dev/fd/1"
                               << ">>app.log";
    QTest::newRow("/proc/self/fd/1") << "/proc/self/fd/1"
                                     << ">>app.log";
    QTest::newRow("/dev/fd/3") << "/dev/fd/3"
                               << "3>>app.log";
    QTest::newRow("a link to /dev/stdout") << "link.png"
                                           << ">>app.log";
}

// A name of a descriptor the command was given is written through it, as
// "-" is: appended to what the log held, the log neither replaced nor
// written from its start.
void TestRenderArguments::descriptorNames()
{
    QFETCH(QString, output);
    QFETCH(QString, redirect);

    const QTemporaryDir directory;
    const QByteArray header = "header\n";
    QVERIFY(WriteFile(directory.filePath(QStringLiteral("app.log")), header));
    QVERIFY(QFile::link(QStringLiteral("/dev/stdout"), directory.filePath("link.png")));
    const QStringList before = Entries(directory.path());

    const QStringList arguments{"--height", "60"};
    const Result result = Command(arguments + QStringList{"--output", output}, directory.path())
                              .Redirect(redirect)
                              .Run();
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const Result reference = Render(arguments);
    QVERIFY2(reference.Succeeded(), qPrintable(Describe(reference)));
    QVERIFY(ReadFile(directory.filePath(QStringLiteral("app.log"))) == header + reference.written);
    QCOMPARE(Entries(directory.path()), before);
    QVERIFY(QFileInfo(directory.filePath(QStringLiteral("link.png"))).isSymLink());
}

void TestRenderArguments::folderCannotBeWritten_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("readOnlyDisk");
    // Named by a link in a folder that can be written.
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("writable file in a folder of another user") << true << false << false;
    QTest::newRow("new file in a folder of another user") << false << false << false;
    QTest::newRow("link to a writable file there") << true << false << true;
    QTest::newRow("file on a read-only disk") << true << true << false;
}

// The picture is written beside its file and renamed over it, so its
// folder must be writable even where the file is; the line says so.
void TestRenderArguments::folderCannotBeWritten()
{
    QFETCH(bool, existing);
    QFETCH(bool, readOnlyDisk);
    QFETCH(bool, throughLink);

    const QTemporaryDir directory;
    const QFile::Permissions everyoneReads = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(directory.path(), everyoneReads | QFile::WriteOwner));
    const QString folder = directory.filePath(QStringLiteral("folder"));
    std::unique_ptr<SmallDisk> disk;
    if (readOnlyDisk) {
        disk = std::make_unique<SmallDisk>(folder);
        if (!disk->IsMounted())
            QSKIP("mounting a small disk needs root");
    } else {
        QVERIFY(QDir().mkdir(folder));
    }
    const QString target = QDir(folder).filePath(QStringLiteral("out.png"));
    const QByteArray previous = "the picture of an earlier run\n";
    if (existing) {
        QVERIFY(WriteFile(target, previous));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::WriteGroup |
                                                  QFile::ReadOther | QFile::WriteOther));
    }
    const QString link = directory.filePath(QStringLiteral("link.png"));
    QVERIFY(!throughLink || QFile::link(target, link));
    Command command({"--height", "60", "--output", throughLink ? link : target}, directory.path());
    if (readOnlyDisk) {
        QVERIFY(disk->MakeReadOnly());
    } else {
        QVERIFY(QFile::setPermissions(folder, everyoneReads));
        // Root may write any folder; a user may not write another's.
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (nobody == nullptr)
                QSKIP("the system has no user nobody to run as");
            command.AsUser(nobody->pw_uid, nobody->pw_gid);
        }
    }
    const QStringList before = Entries(folder);

    const Result result = command.Run();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(QString::fromUtf8(result.standardError)
                 .contains(QStringLiteral("the folder %1 cannot be written").arg(folder)),
             qPrintable(Describe(result)));
    QCOMPARE(Entries(folder), before);
    if (existing)
        QCOMPARE(ReadFile(target), previous);
}

QTEST_GUILESS_MAIN(TestRenderArguments)

#include "tst_render_arguments.moc"
