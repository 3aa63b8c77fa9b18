// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <optional>

enum class PictureFormat
{
    Png,
    Jpeg,
    WebP,
    Bmp,
    Tiff,
    Svg,
    Pdf
};

struct PictureFormatInfo
{
    PictureFormat Format;
    // The name --format takes, lower case: "png", "jpeg", …
    QString Name;
    // The file name extensions that choose it, lower case, without the dot;
    // the first is the one a file dialog adds.
    QStringList Extensions;
    // Drawn as outlines rather than pixels.
    bool Vector = false;
    // Whether pixels can be transparent in it.
    bool HoldsTransparency = true;
    // The most pixels on a side a picture in it can have.
    int LargestSide = std::numeric_limits<int>::max();
};

// Every format a picture can be written in, PNG first.
const QList<PictureFormatInfo> &PictureFormats();
const PictureFormatInfo &InfoOf(PictureFormat format);

// What follows the last dot of a file name's last part, "png" for
// "a.b/out.png"; empty when there is none.
QStringView FileNameExtension(QStringView fileName);

// The format a name or a file name's extension stands for, in any case.
std::optional<PictureFormat> PictureFormatNamed(QStringView name);
std::optional<PictureFormat> PictureFormatOfFileName(QStringView fileName);
