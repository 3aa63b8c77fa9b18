// SPDX-License-Identifier: MIT
// The command line's colour reader against a plain second reading: a name
// of the colour box's list in any ASCII case, "#RRGGBB", or a colour number
// as the size box reads numbers. Any text on which they disagree ends the run.

#include "colorargument.h"
#include "plainstrtoint.h"
#include "tcolor.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

std::optional<TColor> PlainColorName(const QString &text)
{
    for (const TColorName &name : ColorNames()) {
        if (text.size() != static_cast<qsizetype>(std::strlen(name.identifier)))
            continue;
        bool same = true;
        for (qsizetype i = 0; same && i < text.size(); ++i)
            same = AsciiLower(text[i].unicode()) == AsciiLower(char16_t(name.identifier[i]));
        if (same)
            return name.color;
    }
    return std::nullopt;
}

std::optional<TColor> PlainHtmlColor(const QString &text)
{
    if (text.size() != 7 || text[0] != u'#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    for (qsizetype i = 1; i < 7; ++i) {
        const int digit = PlainHexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    const std::uint32_t red = rgb >> 16, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<TColor>(blue << 16 | green << 8 | red);
}

std::optional<TColor> PlainColor(const QString &text)
{
    if (const auto named = PlainColorName(text))
        return named;
    if (const auto html = PlainHtmlColor(text))
        return html;
    if (const auto number = PlainStrToInt(text); number && *number <= 0xFFFFFF)
        return static_cast<TColor>(*number);
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto read = ReadColorArgument(text);
    const auto plain = PlainColor(text);
    if (read != plain) {
        std::fprintf(stderr, "\"%s\": the reader says %s%08X, the plain reading %s%08X\n",
                     qPrintable(text), read ? "" : "nothing ", read ? unsigned(*read) : 0u,
                     plain ? "" : "nothing ", plain ? unsigned(*plain) : 0u);
        std::abort();
    }
    return 0;
}
