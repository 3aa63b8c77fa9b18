// SPDX-License-Identifier: MIT
#include "pictureoptions.h"

#include "colorargument.h"
#include "shadowpicture.h"

#include <QStringList>

#include <algorithm>

namespace {

// Longer than any side it may give, so that no run of digits overflows.
constexpr qsizetype mostDigits = 6;

std::optional<int> ReadSide(QStringView digits)
{
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    if (digits.size() > mostDigits)
        return std::nullopt;
    const int side = digits.toInt();
    if (side < 1 || side > LargestPictureSide)
        return std::nullopt;
    return side;
}

QString FormatNames()
{
    QStringList names;
    for (const PictureFormatInfo &info : PictureFormats())
        names << info.Name;
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString Extensions()
{
    QStringList extensions;
    for (const PictureFormatInfo &info : PictureFormats())
        for (const QString &extension : info.Extensions)
            extensions << u'.' + extension;
    const QString last = extensions.takeLast();
    return extensions.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

Reading<QSize> ReadSizeArgument(QStringView text)
{
    const auto x =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'x' || c == u'X'; }) -
        text.begin();
    if (x < text.size()) {
        const auto width = ReadSide(text.first(x));
        const auto height = ReadSide(text.sliced(x + 1));
        if (width && height)
            return {QSize(*width, *height), {}};
    }
    return {std::nullopt, QStringLiteral("takes WIDTHxHEIGHT, each a whole number from 1 to %1")
                              .arg(LargestPictureSide)};
}

Reading<TColor> ReadBackgroundArgument(QStringView text)
{
    if (text.compare(u"transparent", Qt::CaseInsensitive) == 0 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return {clNone, {}};
    if (const auto color = ReadColorArgument(text))
        return {color, {}};
    return {std::nullopt, QStringLiteral("takes a colour name such as clWhite, #RRGGBB, a colour "
                                         "number or transparent")};
}

Reading<PictureFormat> ReadFormatArgument(QStringView text)
{
    if (const auto format = PictureFormatNamed(text))
        return {format, {}};
    return {std::nullopt, QStringLiteral("takes %1").arg(FormatNames())};
}

Reading<PictureFormat> ReadOutputFormat(QStringView fileName)
{
    if (fileName == u"-" || FileNameExtension(fileName).isEmpty())
        return {PictureFormat::Png, {}};
    if (const auto format = PictureFormatOfFileName(fileName))
        return {format, {}};
    return {std::nullopt, QStringLiteral("takes a file whose name ends in %1, or another with "
                                         "--format %2")
                              .arg(Extensions(), FormatNames())};
}
