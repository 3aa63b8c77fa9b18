// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Whether the pixels of a swatch's colour form one rectangle with an outline
// of one other colour all round it, as a swatch must look at any density:
// colour reaching past the outline, or an outline broken, shows there.
// Returns what is wrong, or an empty string.
QString SwatchLinesUp(const QImage &image, const QColor &colour);
