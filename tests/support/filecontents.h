// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes, or nothing when it cannot be read: a case compares them,
// and a missing file then shows as a difference rather than a crash.
QByteArray ReadFile(const QString &path);

// Whether all of bytes reached the file.
bool WriteFile(const QString &path, const QByteArray &bytes);
