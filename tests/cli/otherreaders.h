// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A picture file as programs other than brulomka-render read it, so that a
// file Qt would read back but nothing else could shows up.
struct ReadBack
{
    QImage picture;
    // Empty when it was read.
    QString problem;
};

// A raster format as ImageMagick decodes it, unpremultiplied RGBA.
ReadBack ReadWithImageMagick(const QString &path);

// An SVG as librsvg draws it at size pixels, transparent where it paints nothing.
ReadBack RasteriseSvg(const QString &path, QSize size);

// A PDF's page as poppler draws it at size pixels: on white paper, as
// pdftoppm does, or keeping what is transparent, as pdftocairo can.
ReadBack RasterisePdf(const QString &path, QSize size, bool keepTransparency);
