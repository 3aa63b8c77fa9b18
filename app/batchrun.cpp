// SPDX-License-Identifier: MIT
#include "batchrun.h"

#include "batchline.h"
#include "batchprogress.h"
#include "descriptorname.h"
#include "exitcodes.h"
#include "failureline.h"
#include "filesystempath.h"
#include "linereader.h"
#include "picturefile.h"
#include "shadowpicture.h"
#include "stopsignals.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <future>
#include <memory>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

// As many links as the system follows in a path.
constexpr int mostLinks = 40;

// Threads making pictures, for every core: a picture's write waits for the
// disk to hold the file before it takes the name, and meanwhile the other
// threads keep every core drawing. Only one picture a core is drawn at a
// time, so that a batch of the largest pictures holds no more of them.
constexpr int threadsPerCore = 3;

// How long the reading waits for a slow input before it reports the
// pictures finished meanwhile.
constexpr int waitMs = 100;

struct Outcome
{
    enum
    {
        Written,
        NotWritten,
        Cancelled
    } kind;
    QString reason;
};

// A line read and not yet reported, in the order of the lines.
struct Pending
{
    qint64 line;
    // What the line holds, text and all, until it is reported.
    qsizetype bytes;
    // A bad line's fault, found at once; else the picture's outcome to come.
    QString fault;
    std::shared_future<Outcome> outcome;
    QString output;
    QString key;
};

QString DescriptorKey(int descriptor)
{
    return QStringLiteral("fd:%1").arg(descriptor);
}

// Which file a name ends in, so that two lines writing the same one write
// in their order: a descriptor by its number, any other by its full path.
QString OutputKey(const QString &output)
{
    const QString path = FileSystemPath(output);
    if (output == u"-")
        return DescriptorKey(STDOUT_FILENO);
    if (const auto descriptor = DescriptorNamed(path))
        return DescriptorKey(*descriptor);
    // Through links, of the file, even one to a file still to be written,
    // or of a folder on the way to it.
    QFileInfo file(path);
    for (int hops = 0; file.isSymLink() && hops < mostLinks; ++hops)
        file.setFile(file.symLinkTarget());
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                            : folder + u'/' + file.fileName();
}

// Draws, encodes and writes one picture on a thread of the pool. Qt draws on
// a QImage, and encodes, in any thread, each thread with its own objects;
// every picture has its own canvas, face and encoder.
Outcome MakePicture(const PictureRequest &request, const std::shared_future<Outcome> &earlier,
                    const StopSignals &stop, QSemaphore &drawing)
{
    drawing.acquire();
    QSemaphoreReleaser drawn(drawing);
    if (stop.Requested())
        return {Outcome::Cancelled, {}};
    const auto encoded = EncodeShadowPicture(request.Picture(), request.Format);
    // Another picture may be drawn while this one is written.
    drawn = QSemaphoreReleaser();
    // Drawn beside the earlier picture for the same file, written after it.
    if (earlier.valid())
        earlier.wait();
    if (const auto *problem = std::get_if<QString>(&encoded))
        return {Outcome::NotWritten, *problem};
    if (auto reason = WritePictureFile(request.Output, std::get<QByteArray>(encoded)))
        return {Outcome::NotWritten, *reason};
    return {Outcome::Written, {}};
}

// Whether what standard output leads to can no longer be written: a pipe or
// socket whose reader has gone.
bool StandardOutputGone()
{
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    return poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP));
}

class Batch
{
public:
    Batch(const QString &source, const RequestValues &defaults)
        : source_(source), defaults_(defaults), reader_(source),
          progress_(source == u"-" && isatty(STDIN_FILENO))
    {
    }

    int Run();

private:
    void Take(const LineReader::Line &line);
    // Reports the lines at the front whose pictures are done, or, with wait,
    // the first line at least.
    void Report(bool wait);
    void ReportFront();

    const QString source_;
    const RequestValues &defaults_;
    LineReader reader_;
    StopSignals stop_;
    BatchProgress progress_;
    QThreadPool &pool_ = *QThreadPool::globalInstance();
    QSemaphore drawing_{QThread::idealThreadCount()};
    std::deque<Pending> pending_;
    // The last line in pending_ that writes each file, with its outcome.
    QHash<QString, std::pair<qint64, std::shared_future<Outcome>>> lastWriter_;
    qsizetype bytesInHand_ = 0;
    bool badLine_ = false;
    bool notWritten_ = false;
    bool outputGone_ = false;
};

int Batch::Run()
{
    if (!reader_.Error().isEmpty()) {
        PrintFailure(
            QStringLiteral("cannot read --batch %1: %2").arg(Quoted(source_), reader_.Error()));
        return ExitBadUsage;
    }
    // A few lines in hand for every thread, so that none waits for the
    // reading, and no more, so that memory does not grow with the input.
    pool_.setMaxThreadCount(threadsPerCore * QThread::idealThreadCount());
    const qsizetype inHand = 4 * std::max(1, pool_.maxThreadCount());
    // Only a person watching is told how many there are.
    std::jthread counting([this](std::stop_token stopping) {
        if (!progress_.Shown())
            return;
        if (const auto total = reader_.LinesWithContent(
                [&] { return stopping.stop_requested() || stop_.Requested(); }))
            progress_.SetTotal(*total);
    });

    bool readFailed = false;
    for (;;) {
        LineReader::Line line;
        const LineReader::Status status = reader_.Next(line, stop_.Descriptor(), waitMs);
        if (stop_.Requested() || status == LineReader::Status::End)
            break;
        if (status == LineReader::Status::Failed) {
            readFailed = true;
            break;
        }
        if (status == LineReader::Status::Read && !line.Blank()) {
            // However many cores, no more than a few of the longest lines.
            while (!pending_.empty() && (qsizetype(pending_.size()) >= inHand ||
                                         bytesInHand_ + line.Bytes.size() > 2 * LongestText))
                Report(true);
            Take(line);
        }
        Report(false);
    }
    // Counted while the last pictures are made, the total still shows.
    while (!pending_.empty())
        Report(true);
    counting.request_stop();
    if (readFailed) {
        progress_.Fail(
            QStringLiteral("cannot read --batch %1: %2").arg(Quoted(source_), reader_.Error()));
        badLine_ = true;
    }
    // Stopped, the batch did not do what it was asked, whatever its lines.
    if (stop_.Requested())
        return ExitNotWritten;
    if (badLine_)
        return ExitBadUsage;
    return notWritten_ ? ExitNotWritten : ExitWritten;
}

void Batch::Take(const LineReader::Line &line)
{
    Pending pending{line.Number, line.Bytes.size(), {}, {}, {}, {}};
    bytesInHand_ += pending.bytes;
    if (line.TooLong) {
        pending.fault = QStringLiteral("longer than %1, the longest line read")
                            .arg(QLatin1String(LongestTextName));
        pending_.push_back(std::move(pending));
        return;
    }
    RequestReading reading = ReadBatchLine(line.Bytes, defaults_);
    if (!reading.Request) {
        pending.fault = reading.Problem;
        pending_.push_back(std::move(pending));
        return;
    }
    pending.output = reading.Request->Output;
    pending.key = OutputKey(pending.output);
    std::shared_future<Outcome> earlier;
    if (const auto last = lastWriter_.constFind(pending.key); last != lastWriter_.constEnd())
        earlier = last->second;
    auto promise = std::make_shared<std::promise<Outcome>>();
    pending.outcome = promise->get_future().share();
    lastWriter_.insert(pending.key, {line.Number, pending.outcome});
    pool_.start([promise, request = std::move(*reading.Request), earlier, this] {
        promise->set_value(MakePicture(request, earlier, stop_, drawing_));
    });
    pending_.push_back(std::move(pending));
}

void Batch::Report(bool wait)
{
    if (wait && !pending_.empty())
        ReportFront();
    while (!pending_.empty() && (!pending_.front().outcome.valid() ||
                                 pending_.front().outcome.wait_for(std::chrono::seconds(0)) ==
                                     std::future_status::ready))
        ReportFront();
    progress_.Update();
}

void Batch::ReportFront()
{
    const Pending pending = std::move(pending_.front());
    pending_.pop_front();
    bytesInHand_ -= pending.bytes;
    if (!pending.outcome.valid()) {
        badLine_ = true;
        progress_.Fail(QStringLiteral("line %1: %2").arg(pending.line).arg(pending.fault));
        return;
    }
    const Outcome &outcome = pending.outcome.get();
    if (const auto last = lastWriter_.constFind(pending.key);
        last != lastWriter_.constEnd() && last->first == pending.line)
        lastWriter_.erase(last);
    switch (outcome.kind) {
    case Outcome::Written:
        progress_.Written();
        break;
    case Outcome::NotWritten: {
        notWritten_ = true;
        const bool toStandardOutput = pending.key == DescriptorKey(STDOUT_FILENO);
        // The pictures in hand for a reader already gone say it no more.
        if (outputGone_ && toStandardOutput)
            break;
        progress_.Fail(QStringLiteral("line %1: cannot write %2: %3")
                           .arg(pending.line)
                           .arg(Quoted(pending.output), outcome.reason));
        // As cat or any filter would, the batch ends with its reader: else
        // a batch piped into head would go on drawing for nobody, without
        // end on an endless input.
        if (toStandardOutput && StandardOutputGone()) {
            outputGone_ = true;
            stop_.Request();
        }
        break;
    }
    case Outcome::Cancelled:
        break;
    }
}

} // namespace

int RunBatch(const QString &source, const RequestValues &defaults)
{
    return Batch(source, defaults).Run();
}
