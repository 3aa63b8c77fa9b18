// SPDX-License-Identifier: MIT
#pragma once

#include "tcanvas.h"

#include <QColor>
#include <QPainterPath>
#include <QRect>
#include <QSize>

#include <vector>

class QPainter;

// A picture kept as what was drawn on it rather than as pixels: the class
// library's metafile. Its canvas takes the same calls as a bitmap's, in the
// same logical pixels, and records each as outlines filled in a colour, in
// the device pixels a bitmap of the same size and pixel ratio would have,
// cut to the picture. Text is recorded as its glyphs' outlines, so that no
// font is needed to show the picture, and a vector format shows it sharp at
// any size.
//
// A metafile starts transparent. A rectangle that paints the whole picture
// drops everything recorded before it, which it hides; clNone records
// nothing, so it clears only when it covers the whole picture.
class TMetafile
{
public:
    struct Fill
    {
        QPainterPath outline;
        QColor color;
    };

    TMetafile(int width, int height, double pixelRatio = 1);
    TMetafile(const TMetafile &) = delete;
    TMetafile &operator=(const TMetafile &) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    double PixelRatio() const { return pixelRatio_; }
    QSize DeviceSize() const { return deviceSize_; }

    TCanvas &Canvas() { return canvas_; }

    // In drawing order, in device pixels.
    const std::vector<Fill> &Fills() const { return fills_; }

    // Fills every recorded outline in order, device pixels being the
    // painter's units.
    void Play(QPainter &painter) const;

private:
    friend class TCanvas;

    // Cut to the picture; nothing is recorded for what is empty or clNone.
    void Record(const QPainterPath &outline, const QColor &color);
    void Record(const QRect &area, const QColor &color);
    void Clear() { fills_.clear(); }

    int width_;
    int height_;
    double pixelRatio_;
    QSize deviceSize_;
    std::vector<Fill> fills_;
    TCanvas canvas_;
};
