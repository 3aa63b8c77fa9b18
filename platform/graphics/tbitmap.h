// SPDX-License-Identifier: MIT
#pragma once

#include "tcanvas.h"

#include <QImage>

#include <functional>

// Whether a bitmap's pixels have an alpha channel, as the class library names
// it: ignored (every pixel opaque) or held premultiplied.
enum TAlphaFormat
{
    afIgnored,
    afPremultiplied
};

// A white picture of a logical size, held at pixelRatio device pixels per
// logical pixel so that it stays sharp on dense screens and in large prints.
// With an alpha channel it starts transparent instead, and what is filled
// with clNone becomes transparent again.
class TBitmap
{
public:
    TBitmap(int width, int height, double pixelRatio = 1, TAlphaFormat alphaFormat = afIgnored);
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    double PixelRatio() const { return pixelRatio_; }
    TAlphaFormat AlphaFormat() const { return alphaFormat_; }

    TCanvas &Canvas() { return canvas_; }
    const QImage &Image() const { return image_; }

    // Called after every change the canvas makes, so the owner can repaint.
    std::function<void()> OnChange;

private:
    int width_;
    int height_;
    double pixelRatio_;
    TAlphaFormat alphaFormat_;
    QImage image_;
    TCanvas canvas_;
};
