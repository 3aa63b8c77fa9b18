// SPDX-License-Identifier: MIT
#include "pictureformat.h"

#include <algorithm>

namespace {

// Names and extensions are ASCII, and only their letters match in another
// case: Unicode case folding would also read "ſvg", with a long s, as "svg".
bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

const QList<PictureFormatInfo> &PictureFormats()
{
    static const QList<PictureFormatInfo> formats{
        {.Format = PictureFormat::Png,
         .Name = QStringLiteral("png"),
         .Extensions = {QStringLiteral("png")}},
        // JPEG's sizes are 16-bit, and libjpeg keeps a little below that.
        {.Format = PictureFormat::Jpeg,
         .Name = QStringLiteral("jpeg"),
         .Extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg")},
         .HoldsTransparency = false,
         .LargestSide = 65500},
        // libwebp's WEBP_MAX_DIMENSION.
        {.Format = PictureFormat::WebP,
         .Name = QStringLiteral("webp"),
         .Extensions = {QStringLiteral("webp")},
         .LargestSide = 16383},
        // Later versions of BMP have alpha, but few readers take it.
        {.Format = PictureFormat::Bmp,
         .Name = QStringLiteral("bmp"),
         .Extensions = {QStringLiteral("bmp")},
         .HoldsTransparency = false},
        {.Format = PictureFormat::Tiff,
         .Name = QStringLiteral("tiff"),
         .Extensions = {QStringLiteral("tif"), QStringLiteral("tiff")}},
        {.Format = PictureFormat::Svg,
         .Name = QStringLiteral("svg"),
         .Extensions = {QStringLiteral("svg")},
         .Vector = true},
        {.Format = PictureFormat::Pdf,
         .Name = QStringLiteral("pdf"),
         .Extensions = {QStringLiteral("pdf")},
         .Vector = true},
    };
    return formats;
}

const PictureFormatInfo &InfoOf(PictureFormat format)
{
    const auto &formats = PictureFormats();
    return *std::find_if(formats.begin(), formats.end(),
                         [format](const PictureFormatInfo &info) { return info.Format == format; });
}

std::optional<PictureFormat> PictureFormatNamed(QStringView name)
{
    if (!IsAscii(name))
        return std::nullopt;
    for (const PictureFormatInfo &info : PictureFormats())
        if (name.compare(info.Name, Qt::CaseInsensitive) == 0 ||
            info.Extensions.contains(name, Qt::CaseInsensitive))
            return info.Format;
    return std::nullopt;
}

// Not QFileInfo's suffix: it keeps positions in 16 bits, and in a name
// longer than 32767 characters it finds another suffix.
QStringView FileNameExtension(QStringView fileName)
{
    const QStringView name = fileName.sliced(fileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.sliced(dot + 1);
}

std::optional<PictureFormat> PictureFormatOfFileName(QStringView fileName)
{
    const QStringView suffix = FileNameExtension(fileName);
    if (!IsAscii(suffix))
        return std::nullopt;
    for (const PictureFormatInfo &info : PictureFormats())
        if (info.Extensions.contains(suffix, Qt::CaseInsensitive))
            return info.Format;
    return std::nullopt;
}
