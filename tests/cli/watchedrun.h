// SPDX-License-Identifier: MIT
#pragma once

#include "rendercommand.h"

#include <QString>
#include <QStringList>

// A run of brulomka-render whose memory is watched, for the cases that give
// it more input than it may take.
struct WatchedRun
{
    Result result;
    // The most it held resident, by the system's account of the ended
    // process, so that no peak between two looks is missed.
    qint64 peakKiB = -1;
    // Killed for holding more than it may.
    bool stopped = false;
    // What an endless standard input gave it before it stopped reading.
    qint64 bytesFed = 0;
};

enum class StandardInput
{
    Empty,
    // Lines of "y" without end, as from `yes`.
    Endless
};

// Runs the command in workDir and kills it once it holds more than
// ceilingKiB, so that a command that reads without end cannot take the
// machine's memory.
WatchedRun RunWatched(const QStringList &arguments, const QString &workDir, StandardInput input,
                      qint64 ceilingKiB);
