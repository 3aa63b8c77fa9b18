// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// A hexadecimal digit's value, or -1.
inline int PlainHexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The size box's reading rule once more, written as plainly as possible and
// sharing nothing with the program's reader, so that the two can be set
// against each other: 64-bit arithmetic over at most the significant digits.
inline std::optional<std::int32_t> PlainStrToInt(QStringView text)
{
    // Skips only U+0020, so a tab makes the text invalid. Text that is empty or all spaces leaves
    // rest empty and ends at the empty check of the decimal branch.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QStringView rest = text.sliced(i);

    qsizetype hexStart = -1;
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        hexStart = 2;
    else if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        hexStart = 1;

    // A sign cannot stand before a prefix: "-$10" does not match above and fails in the decimal
    // loop at the '$'.
    if (hexStart >= 0) {
        const QStringView digits = rest.sliced(hexStart);
        if (digits.isEmpty())
            return std::nullopt;
        std::int64_t value = 0;
        int significant = 0;
        for (const QChar c : digits) {
            const int digit = PlainHexDigit(c);
            if (digit < 0)
                return std::nullopt;
            // Leading zeros do not count, so "0x0000000001" is 1, while a ninth significant digit
            // gives no value.
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = value * 16 + digit;
        }
        // Eight digits reach past the signed range, and the upper half wraps to negative:
        // "$FFFFFFFF" gives 4294967295 - 4294967296 = -1, and "$80000000" gives -2147483648.
        return static_cast<std::int32_t>(value >= 0x80000000LL ? value - 0x100000000LL : value);
    }

    bool negative = false;
    QStringView digits = rest;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.startsWith(u'-');
        digits = rest.sliced(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    int significant = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (significant > 0 || digit != 0)
            ++significant;
        // Ten digits make at most 9999999999, which 64 bits hold easily, so value cannot overflow
        // before the range check below.
        if (significant > 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative)
        value = -value;
    // Tested after the sign is applied, so that "-2147483648" is read and "2147483648" is not.
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}
