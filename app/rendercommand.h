// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// brulomka-render: draws the shaded picture and writes it as PNG. Returns the
// exit code: 0 when written, 1 when it could not be, 2 for a bad command line.
int RunRenderCommand(const QStringList &arguments);
