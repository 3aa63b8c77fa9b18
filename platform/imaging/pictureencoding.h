// SPDX-License-Identifier: MIT
#pragma once

#include "pictureformat.h"

#include <QIODevice>
#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

// Writes pixels in a raster format: PNG, JPEG at quality 95, lossless WebP,
// BMP or TIFF (LZW-compressed). A picture with an alpha channel keeps it
// where the format can hold it. False when it could not be encoded or
// written.
bool EncodeRasterPicture(QIODevice &device, const QImage &image, PictureFormat format);

// Writes what draw paints in a vector format, a unit of the painter being a
// pixel of a picture size pixels large: an SVG exactly that size, with a
// viewBox of the same and no physical units, or a PDF of one page at 96
// pixels per inch. Where nothing is painted the picture is transparent.
// False when it could not be encoded or written.
bool EncodeVectorPicture(QIODevice &device, QSize size, PictureFormat format,
                         const std::function<void(QPainter &)> &draw);
