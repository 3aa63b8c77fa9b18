// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// The most text a file or standard input may hold: far beyond any line a
// person draws, and so little of the machine's memory that an endless
// source, /dev/zero or `yes`, is refused instead of taking all of it.
inline constexpr qint64 LongestText = 16 * 1024 * 1024;
// How messages and the help name it.
inline constexpr char LongestTextName[] = "16 MiB";

// Reads the text of --text-file: the UTF-8 file path names ("-" for
// standard input), without one final line break. Waits for a slow pipe and
// for a FIFO's writer as cat does, and reads no further than one byte beyond
// LongestText. Returns why, for the user, when there is no such text.
std::optional<QString> ReadTextFile(const QString &path, QString &text);
