// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <atomic>

// What a batch tells a person watching it on a terminal: one line kept up to
// date, with the pictures written, of how many when that is known, and the
// rate; and the failures, each on a line of its own above it. Where
// standard error is no terminal, only the failures, as a script wants them,
// and where the lines are typed on that terminal, only the failures too,
// so that the line does not run through what is typed.
class BatchProgress
{
public:
    explicit BatchProgress(bool typedInput);
    ~BatchProgress();

    // Whether a person watches: standard error is a terminal.
    bool Shown() const { return shown_; }

    // From any thread, once the input has been counted.
    void SetTotal(qint64 pictures) { total_.store(pictures); }

    void Written();
    void Fail(const QString &message);
    // Brings the line up to date, when it is shown and was not just now.
    void Update();

private:
    void Draw();
    void Clear();

    const bool shown_;
    std::atomic<qint64> total_{-1};
    qint64 written_ = 0;
    // The total as last drawn, so that its coming is drawn at once.
    qint64 totalDrawn_ = -1;
    QElapsedTimer started_;
    QElapsedTimer drawn_;
    bool onScreen_ = false;
};
