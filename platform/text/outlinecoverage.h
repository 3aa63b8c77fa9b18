// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QSize>

#include <vector>

// Outlines followed into lines once, for the coverages of copies of them a
// fraction of a pixel apart: following the curves takes as long as adding
// up what the lines cover.
class FlatOutlines
{
public:
    explicit FlatOutlines(const QPainterPath &outlines);

    // How much of each pixel of an image of `size` the outlines, moved by
    // `offset`, cover, filled by the non-zero rule, in an 8-bit alpha image:
    // the area of the pixel inside them, worked out from the outlines'
    // edges, with points on a grid of a 256th of a pixel and curves followed
    // to within a twentieth of one, and counted in whole parts of a pixel,
    // so that nothing is left of an outline beside it. Outlines reaching
    // past the image are cut at its edges. Where outlines that overlap both
    // cover part of a pixel, their areas add up in it, as in Qt's own
    // filling.
    //
    // QPainter fills the same way, but keeps the cells of each row in a list
    // it walks for every edge it adds: the glyphs of a line of text, side by
    // side, take it several times as long as this, which sums every row's
    // areas in an array and adds them up once.
    //
    // The image's first row is row `firstRow` of the outlines. Outlines
    // moved by whole rows, with the image, are covered exactly alike.
    QImage Coverage(QPointF offset, QSize size, int firstRow = 0) const;

    struct Line
    {
        double x0, y0, x1, y1;
    };

private:
    std::vector<Line> lines_;
};
