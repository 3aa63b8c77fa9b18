// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Reads the lines of a file or standard input as they come, a line at a
// time, holding no more than LongestText of any line: a longer one is read
// past, not kept. Waits for a slow pipe and a FIFO's writer as cat does.
class LineReader
{
public:
    struct Line
    {
        // From 1, blank lines counted.
        qint64 Number = 0;
        QByteArray Bytes;
        // Longer than LongestText: Bytes is empty.
        bool TooLong = false;

        // Nothing but white space: no picture, and no fault either.
        bool Blank() const;
    };

    enum class Status
    {
        Read,
        // Nothing more came within the time given, or stop became readable.
        Waiting,
        End,
        Failed
    };

    // "-" is standard input; any other name a file system path. Error() says
    // why when it cannot be read.
    explicit LineReader(const QString &name);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next line into line, waiting for it at most timeoutMs and not at
    // all once the descriptor stop is readable.
    Status Next(Line &line, int stop, int timeoutMs);
    QString Error() const { return error_; }

    // How many lines with more than white space in them the input holds,
    // when it is a file that can be read again from its start; read beside
    // the lines, so another thread may ask while Next reads. Stops early,
    // giving nothing, once stopping() says so.
    std::optional<qint64> LinesWithContent(const std::function<bool()> &stopping) const;

private:
    bool Fill(int stop, int timeoutMs, Status &status);

    int descriptor_ = -1;
    bool owned_ = false;
    bool regular_ = false;
    // Where a regular file's lines start.
    qint64 startOffset_ = 0;
    QString error_;
    QByteArray buffer_;
    // Where the unread part of buffer_ starts, and how far it holds no line
    // break.
    qsizetype start_ = 0;
    qsizetype scanned_ = 0;
    // Within a line longer than LongestText, read past up to its end.
    bool skipping_ = false;
    bool ended_ = false;
    qint64 number_ = 0;
};
