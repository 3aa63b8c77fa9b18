// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// Pictures are compared by their colour alone: PNG readers differ in the
// alpha they give an opaque picture.

// Every pixel, when the sizes differ.
qsizetype DifferingPixels(const QImage &a, const QImage &b);

bool Same(const QImage &a, const QImage &b);

bool AllWhite(const QImage &image);

// The rectangle of the pixels of another colour than this one.
QRect OtherThan(const QImage &image, QRgb colour);

// How a picture drawn another way, such as a vector picture another program
// rasterised, differs from the one it should equal: the pixels with a channel,
// alpha included, further off than the tolerance, and how many of them lie
// further than `reach` pixels from any edge of the expected picture's ink
// (a pixel whose neighbourhood there is all one colour). Colours are compared
// premultiplied, so that all transparent pixels are alike.
struct EdgeDifferences
{
    qsizetype differing = 0;
    qsizetype offEdges = 0;
    // The pixels within reach of an edge, for the share that differ.
    qsizetype edgePixels = 0;
};

EdgeDifferences CompareAlongEdges(const QImage &expected, const QImage &actual, int tolerance,
                                  int reach);
