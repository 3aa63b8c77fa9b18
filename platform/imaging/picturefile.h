// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// Writes a file through write, which returns false when it could not write
// all of it: "-" is standard output, a device or a pipe is written as it is,
// and any other file is replaced only when complete, so that a failure leaves
// no partial file and an existing one untouched. Returns the reason when the
// file could not be written.
std::optional<QString> WritePictureFile(const QString &path,
                                        const std::function<bool(QIODevice &)> &write);
