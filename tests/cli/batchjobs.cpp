// SPDX-License-Identifier: MIT
#include "batchjobs.h"

#include "directoryentries.h"
#include "filecontents.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <unistd.h>

QByteArray JobLine(const QJsonObject &options)
{
    return QJsonDocument(options).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray JobLines(const QList<QJsonObject> &lines)
{
    QByteArray bytes;
    for (const QJsonObject &line : lines)
        bytes += JobLine(line);
    return bytes;
}

QByteArray SinglePicture(const QStringList &arguments)
{
    return Render(arguments).written;
}

QByteArray Timeless(QByteArray picture)
{
    static const QRegularExpression date(QStringLiteral(R"(/CreationDate \(D:[0-9]+Z\))"));
    if (picture.startsWith("%PDF"))
        return QString::fromLatin1(picture)
            .replace(date, QStringLiteral("/CreationDate ()"))
            .toLatin1();
    return picture;
}

Result RunBatchFile(const QString &folder, const QByteArray &lines, const QStringList &arguments)
{
    const QString jobs = QDir(folder).filePath(QStringLiteral("jobs.jsonl"));
    if (!WriteFile(jobs, lines))
        return {};
    return Command(QStringList{QStringLiteral("--batch"), jobs} + arguments, folder).Run();
}

Result RunBatchInput(const QString &folder, const QByteArray &lines, const QStringList &arguments)
{
    return Command(QStringList{QStringLiteral("--batch"), QStringLiteral("-")} + arguments, folder)
        .Input(lines)
        .Run();
}

QStringList FailureLines(const Result &result)
{
    QStringList lines = QString::fromUtf8(result.standardError).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line.remove(QStringLiteral("brulomka-render: "));
    return lines;
}

RunningBatch::RunningBatch(const QString &folder, bool outputReaderGone)
{
    process_.setWorkingDirectory(folder);
    process_.setProcessEnvironment(Environment(true));
    int ends[2] = {-1, -1};
    if (outputReaderGone && pipe(ends) == 0) {
        process_.setChildProcessModifier([ends] {
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
        });
    }
    process_.start(RenderProgram(), {QStringLiteral("--batch"), QStringLiteral("-")});
    process_.waitForStarted(-1);
    for (int end : ends)
        if (end >= 0)
            ::close(end);
}

RunningBatch::~RunningBatch()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

void RunningBatch::Feed(const QByteArray &lines)
{
    process_.write(lines);
    process_.waitForBytesWritten(-1);
}

Result RunningBatch::Stop(int signal, bool twice)
{
    ::kill(pid_t(process_.processId()), signal);
    if (twice) {
        // Once the first has been taken, while the pictures in hand are
        // still being made.
        QThread::msleep(100);
        ::kill(pid_t(process_.processId()), signal);
    }
    return Ended();
}

Result RunningBatch::Finish()
{
    process_.closeWriteChannel();
    return Ended();
}

Result RunningBatch::Ended()
{
    constexpr int longestMs = 120'000;
    if (!process_.waitForFinished(longestMs)) {
        process_.kill();
        process_.waitForFinished(-1);
    }
    Result result;
    result.exitedNormally = process_.exitStatus() == QProcess::NormalExit;
    result.exitCode = process_.exitCode();
    result.standardOutput = process_.readAllStandardOutput();
    result.standardError = process_.readAllStandardError();
    return result;
}

bool HoldsOnlyWholePictures(const QString &folder, const QStringList &names)
{
    for (const QString &entry : Entries(folder)) {
        if (!names.contains(entry))
            return false;
        // A PNG cut short may still be read, but it does not end in the
        // chunk that closes every PNG.
        const QByteArray bytes = ReadFile(QDir(folder).filePath(entry));
        QImage picture;
        if (!bytes.endsWith(QByteArrayLiteral("IEND\xAE\x42\x60\x82")) ||
            !picture.loadFromData(bytes, "PNG"))
            return false;
    }
    return true;
}
