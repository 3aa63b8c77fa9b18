// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A name the user gave, as the file system path Qt's file classes must open.
// Qt takes a name that begins with ":" for a resource built into the
// program; with "./" before it, it is the file of that name in the current
// folder, as any other program would take it.
QString FileSystemPath(const QString &name);
