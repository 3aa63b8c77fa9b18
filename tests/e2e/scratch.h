// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>

// The run's scratch space, removed when the test ends, so that no run sees
// what another left behind.
QTemporaryDir &Scratch();

// A runtime directory of its own for each program started, so that no two
// share Qt's sockets and caches; empty when it cannot be made.
QString NewRuntimeDirectory();
