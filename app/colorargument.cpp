// SPDX-License-Identifier: MIT
#include "colorargument.h"

#include "strtoint.h"

#include <algorithm>

namespace {

std::optional<TColor> ReadHtmlColor(QStringView text)
{
    if (text.size() != 7 || !text.startsWith(u'#'))
        return std::nullopt;
    const QStringView digits = text.sliced(1);
    const auto isHexDigit = [](QChar c) {
        const char16_t lower = c.unicode() | 0x20;
        return (c >= u'0' && c <= u'9') || (lower >= u'a' && lower <= u'f');
    };
    if (!std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    const uint rgb = digits.toUInt(nullptr, 16);
    return static_cast<TColor>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

// An ordinary colour has nothing above its blue byte; a system colour has
// its top bit set.
bool IsColorValue(std::int32_t value)
{
    return value <= 0xFFFFFF;
}

} // namespace

std::optional<TColor> ReadColorArgument(QStringView text)
{
    if (const auto named = IdentToColor(text))
        return named;
    if (const auto html = ReadHtmlColor(text))
        return html;
    if (const auto number = TryStrToInt(text); number && IsColorValue(*number))
        return number;
    return std::nullopt;
}
