// SPDX-License-Identifier: MIT
#include "batchprogress.h"

#include "failureline.h"

#include <cstdio>

#include <unistd.h>

namespace {

// Often enough to look alive, seldom enough to cost nothing.
constexpr qint64 redrawMs = 100;

} // namespace

BatchProgress::BatchProgress(bool typedInput) : shown_(isatty(STDERR_FILENO) && !typedInput)
{
    started_.start();
}

BatchProgress::~BatchProgress()
{
    Clear();
}

void BatchProgress::Written()
{
    ++written_;
    Update();
}

void BatchProgress::Fail(const QString &message)
{
    Clear();
    PrintFailure(message);
    Update();
}

void BatchProgress::Update()
{
    if (!shown_ ||
        (drawn_.isValid() && drawn_.elapsed() < redrawMs && total_.load() == totalDrawn_))
        return;
    Draw();
    drawn_.start();
}

void BatchProgress::Draw()
{
    const qint64 total = totalDrawn_ = total_.load();
    const double seconds = started_.nsecsElapsed() / 1e9;
    const QString of = total >= 0 ? QStringLiteral(" of %1").arg(total) : QString();
    const QString pictures =
        written_ == 1 && total < 0 ? QStringLiteral("picture") : QStringLiteral("pictures");
    const QString line = QStringLiteral("\rbrulomka-render: %1%2 %3 written, %4 a second\x1b[K")
                             .arg(written_)
                             .arg(of, pictures)
                             .arg(seconds > 0 ? qRound(written_ / seconds) : 0);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    onScreen_ = true;
}

void BatchProgress::Clear()
{
    if (!onScreen_)
        return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    onScreen_ = false;
    drawn_.invalidate();
}
