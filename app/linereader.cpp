// SPDX-License-Identifier: MIT
#include "linereader.h"

#include "filesystempath.h"
#include "textfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype chunk = 256 * 1024;

// Editors on other systems begin a UTF-8 file with one: no content.
constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r';
}

} // namespace

bool LineReader::Line::Blank() const
{
    return !TooLong && std::all_of(Bytes.begin(), Bytes.end(), IsBlank);
}

LineReader::LineReader(const QString &name)
{
    if (name == u"-") {
        descriptor_ = STDIN_FILENO;
    } else {
        // As cat opens it: a FIFO without a writer is waited for here.
        descriptor_ =
            open(QFile::encodeName(FileSystemPath(name)).constData(), O_RDONLY | O_CLOEXEC);
        owned_ = true;
    }
    struct stat status;
    if (descriptor_ < 0 || fstat(descriptor_, &status) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        error_ = QString::fromLocal8Bit(std::strerror(EISDIR));
        return;
    }
    regular_ = S_ISREG(status.st_mode);
    // Standard input may have been read from before.
    if (regular_)
        startOffset_ = std::max<off_t>(lseek(descriptor_, 0, SEEK_CUR), 0);
}

LineReader::~LineReader()
{
    if (owned_ && descriptor_ >= 0)
        close(descriptor_);
}

LineReader::Status LineReader::Next(Line &line, int stop, int timeoutMs)
{
    if (!error_.isEmpty())
        return Status::Failed;
    for (;;) {
        const char *unread = buffer_.constData() + start_;
        const void *lineBreak =
            std::memchr(buffer_.constData() + scanned_, '\n', buffer_.size() - scanned_);
        if (lineBreak || (ended_ && start_ < buffer_.size()) || (ended_ && skipping_)) {
            const qsizetype end = lineBreak
                                      ? static_cast<const char *>(lineBreak) - buffer_.constData()
                                      : buffer_.size();
            line.Number = ++number_;
            // The end of a long line may come with the read that ends it.
            line.TooLong = skipping_ || end - start_ > LongestText;
            line.Bytes = line.TooLong ? QByteArray() : QByteArray(unread, end - start_);
            if (line.Number == 1 && line.Bytes.startsWith(byteOrderMark))
                line.Bytes.remove(0, byteOrderMark.size());
            skipping_ = false;
            start_ = scanned_ = lineBreak ? end + 1 : end;
            return Status::Read;
        }
        if (ended_)
            return Status::End;
        scanned_ = buffer_.size();
        // A line that will not be kept is read past, its bytes dropped.
        if (skipping_ || buffer_.size() - start_ > LongestText) {
            skipping_ = true;
            buffer_.clear();
            start_ = scanned_ = 0;
        }
        Status status;
        if (!Fill(stop, timeoutMs, status))
            return status;
    }
}

// Reads what has come, keeping the unread part of the buffer.
bool LineReader::Fill(int stop, int timeoutMs, Status &status)
{
    pollfd waiting[] = {{descriptor_, POLLIN, 0}, {stop, POLLIN, 0}};
    const int ready = poll(waiting, stop >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno != EINTR) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        status = Status::Failed;
        return false;
    }
    if (ready <= 0 || (stop >= 0 && waiting[1].revents) || !waiting[0].revents) {
        status = Status::Waiting;
        return false;
    }
    if (start_ > 0) {
        buffer_.remove(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + chunk);
    const ssize_t read = ::read(descriptor_, buffer_.data() + kept, chunk);
    buffer_.resize(kept + std::max<ssize_t>(read, 0));
    if (read < 0) {
        if (errno == EINTR || errno == EAGAIN) {
            status = Status::Waiting;
            return false;
        }
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        status = Status::Failed;
        return false;
    }
    ended_ = read == 0;
    return true;
}

std::optional<qint64> LineReader::LinesWithContent(const std::function<bool()> &stopping) const
{
    if (!regular_)
        return std::nullopt;
    QByteArray bytes(chunk, Qt::Uninitialized);
    qint64 lines = 0;
    bool content = false;
    off_t offset = startOffset_;
    for (;;) {
        if (stopping())
            return std::nullopt;
        const ssize_t read = pread(descriptor_, bytes.data(), chunk, offset);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return lines + (content ? 1 : 0);
        const bool marked = offset == startOffset_ &&
                            QByteArrayView(bytes.constData(), read).startsWith(byteOrderMark);
        for (ssize_t i = marked ? byteOrderMark.size() : 0; i < read; ++i) {
            const char byte = bytes.constData()[i];
            if (byte == '\n') {
                lines += content ? 1 : 0;
                content = false;
            } else if (!IsBlank(byte)) {
                content = true;
            }
        }
        offset += read;
    }
}
