// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What a run must leave as it found it when it fails: the entries of a
// directory, hidden ones included, and a device that it must not replace.

QStringList Entries(const QString &directory);

bool IsDevice(const QString &path);
