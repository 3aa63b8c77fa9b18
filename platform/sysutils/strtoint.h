// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// Reads a whole text as a 32-bit integer, the way the size box reads its
// text: leading spaces, then either an optional "+" or "-" and decimal
// digits, or, unsigned, a hexadecimal number introduced by "$", "x", "X",
// "0x" or "0X" with at most eight significant digits, taken as two's
// complement (so "$FFFFFFFF" is -1). Anything else, out-of-range numbers
// included, reads as nothing.
std::optional<std::int32_t> TryStrToInt(QStringView text);
