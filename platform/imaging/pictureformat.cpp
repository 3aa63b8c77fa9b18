// SPDX-License-Identifier: MIT
#include "pictureformat.h"

#include <QFileInfo>

#include <algorithm>

const QList<PictureFormatInfo> &PictureFormats()
{
    static const QList<PictureFormatInfo> formats{
        {PictureFormat::Png, QStringLiteral("png"), {QStringLiteral("png")}},
        {PictureFormat::Jpeg,
         QStringLiteral("jpeg"),
         {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {PictureFormat::WebP, QStringLiteral("webp"), {QStringLiteral("webp")}},
        {PictureFormat::Bmp, QStringLiteral("bmp"), {QStringLiteral("bmp")}},
        {PictureFormat::Tiff,
         QStringLiteral("tiff"),
         {QStringLiteral("tif"), QStringLiteral("tiff")}},
        {PictureFormat::Svg, QStringLiteral("svg"), {QStringLiteral("svg")}},
        {PictureFormat::Pdf, QStringLiteral("pdf"), {QStringLiteral("pdf")}},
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
    for (const PictureFormatInfo &info : PictureFormats())
        if (name.compare(info.Name, Qt::CaseInsensitive) == 0 ||
            info.Extensions.contains(name, Qt::CaseInsensitive))
            return info.Format;
    return std::nullopt;
}

std::optional<PictureFormat> PictureFormatOfFileName(QStringView fileName)
{
    const QString suffix = QFileInfo(fileName.toString()).suffix();
    for (const PictureFormatInfo &info : PictureFormats())
        if (info.Extensions.contains(suffix, Qt::CaseInsensitive))
            return info.Format;
    return std::nullopt;
}
