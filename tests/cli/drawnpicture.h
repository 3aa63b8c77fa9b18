// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

// What a case reads off a picture brulomka-render drew, so that it checks
// where the drawing lies rather than every pixel of it.

// Where the front copy and the shadow band are, in device pixels.
struct Layout
{
    QRect front;
    QRect band;
};

// For a picture drawn in clRed, whose band is silver.
Layout Measure(const QImage &picture);

// False as well for bytes that are no PNG.
bool IsWhite(const QByteArray &png);
