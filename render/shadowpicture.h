// SPDX-License-Identifier: MIT
#pragma once

#include "drawshadowtext.h"
#include "pictureformat.h"
#include "tcolor.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <variant>

// The most device pixels a picture has on a side.
inline constexpr int LargestPictureSide = 16384;
// The room a fitted picture leaves around the ink on each side, in pixels.
inline constexpr int FitMargin = 10;

// Everything a picture of shadowed text depends on: the inputs of a press,
// how densely the picture is held, and what it shows of the drawing. The
// defaults are the picture area's.
struct ShadowPicture
{
    QString Text = QStringLiteral("sem píš");
    int Height = 1;
    TColor FrontColor = clMaroon;
    // Device pixels per logical pixel.
    double Scale = 1;
    // What the picture is cleared to; clNone leaves it transparent.
    TColor Background = clWhite;
    // The picture's size in pixels, the copies at their usual places.
    QSize Size = QSize(PictureWidth, PictureHeight);
    // Instead of Size: just large enough for the whole of every copy, with
    // FitMargin pixels on each side of their ink; the usual size for a text
    // without ink.
    bool Fit = false;
};

// How many device pixels a picture of size pixels has at scale, as a bitmap
// rounds them.
QSize DeviceSize(QSize size, double scale);

// What the picture shows of the drawing, or why it cannot be drawn: a fitted
// picture would have more than LargestPictureSide device pixels on a side.
std::variant<ShadowFrame, QString> FrameOf(const ShadowPicture &picture);

// The picture drawn into a bitmap, as the picture area holds it after a
// press; a null image when it cannot be drawn.
QImage RenderShadowPicture(const ShadowPicture &picture);

// The picture's file in format, as WriteShadowPicture writes it, or why it
// cannot be drawn in it.
std::variant<QByteArray, QString> EncodeShadowPicture(const ShadowPicture &picture,
                                                      PictureFormat format);

// Writes the picture to path ("-" for standard output) in format: drawn
// into a bitmap for a raster format, onto a metafile for a vector one.
// Returns the reason when it could not be written; then nothing is left
// behind.
std::optional<QString> WriteShadowPicture(const ShadowPicture &picture, PictureFormat format,
                                          const QString &path);
