// SPDX-License-Identifier: MIT
#include "linereader.h"
#include "textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every line of a file, as the reader gives them, a line too long as "!".
QList<QByteArray> ReadAll(const QString &path)
{
    LineReader reader(path);
    QList<QByteArray> lines;
    LineReader::Line line;
    // Without a stop descriptor or a time limit, Next only returns once it has something to tell.
    // The loop ends on End and Failed alike, so a file that cannot be read gives an empty list
    // here, not an error.
    while (reader.Next(line, -1, -1) == LineReader::Status::Read)
        lines << (line.TooLong ? QByteArray("!") : line.Bytes);
    return lines;
}

} // namespace

// Each test makes its own files or pipes and reads them through LineReader. Standard input belongs
// to the whole process, so the tests that replace it put the old one back for those that follow.
class TestLineReader : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void lineNumbers();
    void slowPipe();
    void stopWhileWaiting();
    void linesWithContent();
    void unreadable();
};

void TestLineReader::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    // Exactly as many bytes as a line may have. With a break after it the line is kept, with one
    // more byte it becomes "!", and the "b" that follows must still be read.
    const QByteArray longest(LongestText, 'a');
    QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("one line") << QByteArray("a\n") << QList<QByteArray>{"a"};
    QTest::newRow("no final break") << QByteArray("a\nb") << QList<QByteArray>{"a", "b"};
    QTest::newRow("blank lines kept") << QByteArray("\n\na\n") << QList<QByteArray>{"", "", "a"};
    QTest::newRow("CR kept") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a\r", "b\r"};
    QTest::newRow("longest line") << longest + "\nb\n" << QList<QByteArray>{longest, "b"};
    QTest::newRow("one byte too long") << "a\n" + longest + "a\nb\n"
                                       << QList<QByteArray>{"a", "!", "b"};
    // Twice the limit and no break is one line too long, not two lines of the longest length.
    QTest::newRow("too long at the end") << longest + longest << QList<QByteArray>{"!"};
    // 1100000 bytes in lines of 11, so a read of any size that is not a multiple of 11 ends inside
    // a line.
    QTest::newRow("many short lines across reads")
        << QByteArray("0123456789\n").repeated(100000)
        << QList<QByteArray>(100000, QByteArray("0123456789"));
}

void TestLineReader::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);

    const QTemporaryDir folder;
    QFile file(folder.filePath("lines"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing writes out what QFile still buffers; the reader opens the file by name and would
    // miss it.
    file.close();
    const QList<QByteArray> read = ReadAll(file.fileName());
    QCOMPARE(read.size(), lines.size());
    QVERIFY(read == lines);
}

void TestLineReader::lineNumbers()
{
    const QTemporaryDir folder;
    QFile file(folder.filePath("lines"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Five lines: "a", an empty one, one a byte too long, a single space, and "b" without a break.
    // The long one takes just one number, 3, and is not blank, while the space is.
    file.write("a\n\n" + QByteArray(LongestText + 1, 'x') + "\n \nb");
    file.close();
    LineReader reader(file.fileName());
    QList<qint64> numbers;
    QList<bool> blank;
    LineReader::Line line;
    while (reader.Next(line, -1, -1) == LineReader::Status::Read) {
        numbers << line.Number;
        blank << line.Blank();
    }
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3, 4, 5}));
    QCOMPARE(blank, (QList<bool>{false, true, false, true, false}));
}

// A line that comes in pieces, with pauses, is one line; the pauses are
// waited out, however long, when no time limit is given.
void TestLineReader::slowPipe()
{
    const QTemporaryDir folder;
    const QString fifo = folder.filePath("fifo");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a FIFO for writing blocks until someone opens it for reading, so the writer needs a
    // thread of its own.
    std::thread writer([&] {
        const int descriptor = open(QFile::encodeName(fifo).constData(), O_WRONLY);
        for (const char *piece : {"{\"a\":", " 1}", "\n{\"b\"", ": 2}\n"}) {
            QThread::msleep(50);
            [[maybe_unused]] const auto written = write(descriptor, piece, strlen(piece));
        }
        // The reader sees the end only when the last writing end is closed; otherwise ReadAll
        // would wait forever.
        close(descriptor);
    });
    const QList<QByteArray> lines = ReadAll(fifo);
    // Joined before the comparison, which returns from the function on failure: destroying a
    // thread still joinable ends the program.
    writer.join();
    QCOMPARE(lines, (QList<QByteArray>{"{\"a\": 1}", "{\"b\": 2}"}));
}

void TestLineReader::stopWhileWaiting()
{
    int input[2], stop[2];
    QCOMPARE(pipe(input), 0);
    QCOMPARE(pipe(stop), 0);
    // Standard input is the pipe nothing is written to.
    const int saved = dup(STDIN_FILENO);
    dup2(input[0], STDIN_FILENO);
    {
        LineReader reader(QStringLiteral("-"));
        LineReader::Line line;
        // Both pipes are empty, so the time limit ends this wait.
        QCOMPARE(reader.Next(line, stop[0], 10), LineReader::Status::Waiting);
        QCOMPARE(write(stop[1], "x", 1), 1);
        // No time limit now: the byte in the stop pipe has to end the wait. The calls below pass
        // -1 for the stop descriptor, so that byte no longer matters to them.
        QCOMPARE(reader.Next(line, stop[0], -1), LineReader::Status::Waiting);
        QCOMPARE(write(input[1], "a\n", 2), 2);
        // This was the only writing end, so after "a" the reader finds the end instead of waiting.
        close(input[1]);
        QCOMPARE(reader.Next(line, -1, -1), LineReader::Status::Read);
        QCOMPARE(line.Bytes, QByteArray("a"));
        QCOMPARE(reader.Next(line, -1, -1), LineReader::Status::End);
    }
    dup2(saved, STDIN_FILENO);
    for (int descriptor : {saved, input[0], stop[0], stop[1]})
        close(descriptor);
}

void TestLineReader::linesWithContent()
{
    const QTemporaryDir folder;
    QFile file(folder.filePath("lines"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only "a", "b" and "c" count: the empty line and the one of space, tab and CR have no
    // content.
    file.write("a\n\n \t\r\nb\r\n  c");
    file.close();
    const LineReader reader(file.fileName());
    // The callback is asked whether to stop: false lets the count finish, true leaves it without a
    // result.
    QCOMPARE(reader.LinesWithContent([] { return false; }), std::optional<qint64>(3));
    QCOMPARE(reader.LinesWithContent([] { return true; }), std::nullopt);

    int ends[2];
    QCOMPARE(pipe(ends), 0);
    const int saved = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    // The writing end stays open and nothing is written, so reading here would hang: the answer
    // must come without waiting for input.
    QCOMPARE(LineReader(QStringLiteral("-")).LinesWithContent([] { return false; }), std::nullopt);
    dup2(saved, STDIN_FILENO);
    for (int descriptor : {saved, ends[0], ends[1]})
        close(descriptor);
}

void TestLineReader::unreadable()
{
    const QTemporaryDir folder;
    // No such file, a folder, and a path below something that is not a folder. The error must be
    // there right after construction, before the first Next.
    for (const QString &path :
         {folder.filePath("missing"), folder.path(), QStringLiteral("/dev/null/below")}) {
        LineReader reader(path);
        LineReader::Line line;
        QVERIFY2(!reader.Error().isEmpty(), qPrintable(path));
        QCOMPARE(reader.Next(line, -1, -1), LineReader::Status::Failed);
    }
}

QTEST_GUILESS_MAIN(TestLineReader)
#include "tst_linereader.moc"
