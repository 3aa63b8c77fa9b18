// SPDX-License-Identifier: MIT
#include "strtoint.h"

namespace {

int DecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

int HexDigit(QChar c)
{
    if (const int digit = DecimalDigit(c); digit >= 0)
        return digit;
    const char16_t lower = c.unicode() | 0x20;
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

// Accumulates digits of the given base, stopping as soon as the value passes
// limit, so that any number of leading zeros is read but no overflow happens.
template <typename DigitFunction>
std::optional<std::uint64_t> ReadDigits(QStringView digits, int base, DigitFunction digitOf,
                                        std::uint64_t limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const int digit = digitOf(c);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

bool HasHexPrefix(QStringView text, qsizetype &prefixLength)
{
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X')) {
        prefixLength = 1;
        return true;
    }
    if (text.startsWith(u"0x") || text.startsWith(u"0X")) {
        prefixLength = 2;
        return true;
    }
    return false;
}

} // namespace

std::optional<std::int32_t> TryStrToInt(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);

    if (qsizetype prefixLength = 0; HasHexPrefix(text, prefixLength)) {
        const auto value = ReadDigits(text.sliced(prefixLength), 16, HexDigit, 0xFFFFFFFFu);
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }

    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    constexpr std::uint64_t largestMagnitude = std::uint64_t{1} << 31;
    const auto magnitude =
        ReadDigits(text, 10, DecimalDigit, negative ? largestMagnitude : largestMagnitude - 1);
    if (!magnitude)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                              : static_cast<std::int64_t>(*magnitude));
}
