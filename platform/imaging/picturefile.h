// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes bytes into a file. The name is a file system path, ":" at its start included. "-"
// is standard output; it, a name of a descriptor the program holds
// (/dev/stdout, /dev/fd/N), a device and a pipe are written as they are. Any
// other file is replaced only when complete, so that a failure leaves no
// partial file and an existing one untouched. Returns the reason when the
// file could not be written.
std::optional<QString> WritePictureFile(const QString &name, const QByteArray &bytes);
