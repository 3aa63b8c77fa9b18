// SPDX-License-Identifier: MIT
#pragma once

#include "tmetafile.h"

#include <QImage>
#include <QPainter>

// The metafile played back by Qt's own rasteriser, as a viewer would show it.
inline QImage PlayedMetafile(const TMetafile &metafile)
{
    QImage image(metafile.DeviceSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    metafile.Play(painter);
    return image;
}
