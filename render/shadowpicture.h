// SPDX-License-Identifier: MIT
#pragma once

#include "pictureformat.h"
#include "tcolor.h"

#include <QImage>
#include <QString>

#include <optional>

// Everything a picture of shadowed text depends on: the inputs of a press
// and how densely the picture is held.
struct ShadowPicture
{
    QString Text = QStringLiteral("sem píš");
    int Height = 1;
    TColor FrontColor = clMaroon;
    // Device pixels per logical pixel.
    double Scale = 1;
};

// The picture drawn into a bitmap, as the picture area holds it after a press.
QImage RenderShadowPicture(const ShadowPicture &picture);

// Writes the picture to path ("-" for standard output) in format. Returns
// the reason when it could not be written; then nothing is left behind.
std::optional<QString> WriteShadowPicture(const ShadowPicture &picture, PictureFormat format,
                                          const QString &path);
