// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// Pictures are compared by their colour alone: PNG readers differ in the
// alpha they give an opaque picture.

// Every pixel, when the sizes differ.
qsizetype DifferingPixels(const QImage &a, const QImage &b);

bool Same(const QImage &a, const QImage &b);

bool AllWhite(const QImage &image);
