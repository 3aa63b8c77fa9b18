// SPDX-License-Identifier: MIT
#pragma once

#include "picturerequest.h"

#include <QString>

// brulomka-render --batch: writes the picture of every line of the file
// source names ("-" for standard input), each line's values over defaults,
// on every core, reading the lines as they come. A bad line and a picture
// that cannot be written are each one line on standard error, in the order
// of the lines, and the run goes on. Returns the exit code: 1 when the run
// was stopped by SIGINT or SIGTERM; else 0 when every picture was written,
// 2 when a line was bad, and 1 when a picture could not be written.
int RunBatch(const QString &source, const RequestValues &defaults);
