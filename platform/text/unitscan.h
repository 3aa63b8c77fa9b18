// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Scans of UTF-16 code units, sixteen at a time, for the long stretches of
// one kind of character a text read to its end holds.

// The first index in [from, end) whose unit lies outside [low, high], or end.
qsizetype FirstOutside(const char16_t *units, qsizetype from, qsizetype end, char16_t low,
                       char16_t high);

// The first index in [from, end) whose unit is not a character of the blocks
// before Hebrew (Latin, Greek, Cyrillic and Armenian, their marks, digits,
// spaces and punctuation), or is a control character below U+0020, the
// next line control U+0085 or an ASCII bracket, or end. None of those
// characters is right to left.
qsizetype FirstBeyondEarlyScripts(const char16_t *units, qsizetype from, qsizetype end);

// Whether a unit is one FirstBeyondEarlyScripts passes over.
constexpr bool IsInEarlyScripts(char16_t unit)
{
    const bool bracket = unit == u'(' || unit == u')' || unit == u'[' || unit == u']' ||
                         unit == u'{' || unit == u'}';
    return unit >= 0x20 && unit < 0x590 && unit != 0x85 && !bracket;
}
