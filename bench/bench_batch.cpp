// SPDX-License-Identifier: MIT
// A batch of pictures from brulomka-render against the same pictures made by
// a Python loop with Pillow, as a ratio of wall times measured in one run,
// on every core the machine has; and the memory a batch of many lines
// holds at its end against after its first thousand.
//   brulomka-bench-batch [LINES]   (a million lines unless told)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int pictures = 1000;
constexpr int height = 40;
constexpr int rounds = 3;

[[noreturn]] void Fail(const QString &what)
{
    std::fprintf(stderr, "brulomka-bench-batch: %s\n", qPrintable(what));
    std::exit(1);
}

QByteArray Line(const QString &text, const QString &output, const QString &more = {})
{
    return QStringLiteral("{\"text\": \"%1\", \"output\": \"%2\"%3}\n")
        .arg(text, output, more)
        .toUtf8();
}

double Seconds(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        Fail(program + QStringLiteral(" failed"));
    return timer.nsecsElapsed() / 1e9;
}

void Speed()
{
    QTemporaryDir folder;
    const QString jobs = folder.filePath(QStringLiteral("jobs.jsonl"));
    QFile file(jobs);
    if (!file.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("cannot write the batch"));
    for (int number = 1; number <= pictures; ++number)
        file.write(Line(QStringLiteral("sem píš %1").arg(number),
                        folder.filePath(QStringLiteral("b%1.png").arg(number))));
    file.close();

    std::vector<double> batch, pillow;
    for (int round = 0; round < rounds; ++round) {
        batch.push_back(Seconds(QStringLiteral(BRULOMKA_RENDER_PATH),
                                {QStringLiteral("--batch"), jobs, QStringLiteral("--height"),
                                 QString::number(height), QStringLiteral("--color"),
                                 QStringLiteral("clMaroon")}));
        pillow.push_back(Seconds(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral(PILLOW_LABELS_PATH), folder.path(),
                                  QString::number(pictures), QString::number(height)}));
    }
    std::sort(batch.begin(), batch.end());
    std::sort(pillow.begin(), pillow.end());
    const double b = batch[rounds / 2], p = pillow[rounds / 2];
    std::printf("%d pictures, --batch vs a Pillow loop, on %d cores: %.3fx  [medians %.2f s vs "
                "%.2f s; %.2f ms vs %.2f ms a picture; PNG %lld vs %lld bytes]\n",
                pictures, QThread::idealThreadCount(), b / p, b, p, b * 1000 / pictures,
                p * 1000 / pictures,
                static_cast<long long>(QFileInfo(folder.filePath(QStringLiteral("b1.png"))).size()),
                static_cast<long long>(QFileInfo(folder.filePath(QStringLiteral("1.png"))).size()));
    std::fflush(stdout);
}

qint64 ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

// Waits until the batch has written marker, all the lines before it read.
void AwaitFile(const QString &marker)
{
    while (!QFile::exists(marker))
        QThread::msleep(20);
}

void Memory(qint64 lines)
{
    QTemporaryDir folder;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(BRULOMKA_RENDER_PATH),
                  {QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--size"),
                   QStringLiteral("8x8")});
    if (!process.waitForStarted(-1))
        Fail(QStringLiteral("cannot start brulomka-render"));
    const auto feed = [&](qint64 from, qint64 to) {
        QByteArray chunk;
        for (qint64 number = from; number < to; ++number) {
            chunk += Line(QStringLiteral("sem píš %1").arg(number), QStringLiteral("/dev/null"));
            if (chunk.size() > 1 << 20 || number + 1 == to) {
                process.write(chunk);
                while (process.bytesToWrite() > 0)
                    process.waitForBytesWritten(-1);
                chunk.clear();
            }
        }
    };
    const auto marked = [&](const QString &name) {
        const QString marker = folder.filePath(name);
        process.write(Line(QStringLiteral("marker"), marker));
        process.waitForBytesWritten(-1);
        AwaitFile(marker);
        // The few lines in hand behind it done too.
        QThread::msleep(500);
        return ResidentKiB(process.processId());
    };
    feed(0, 1000);
    const qint64 early = marked(QStringLiteral("early.png"));
    QElapsedTimer timer;
    timer.start();
    feed(1000, lines);
    const qint64 late = marked(QStringLiteral("late.png"));
    process.closeWriteChannel();
    process.waitForFinished(-1);
    std::printf("%lld lines, resident at the end vs after the first thousand: %+.1f MB  [%.1f MB "
                "vs %.1f MB; %.0f lines a second]\n",
                static_cast<long long>(lines), (late - early) / 1024.0, late / 1024.0,
                early / 1024.0, (lines - 1000) / (timer.nsecsElapsed() / 1e9));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const qint64 lines = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    Speed();
    Memory(std::max<qint64>(lines, 2000));
    return 0;
}
