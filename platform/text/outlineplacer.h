// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Scales outlines and moves them onto a surface, cutting them to a clip
// rectangle, all in double precision. The rasteriser works in fixed point and
// breaks on coordinates far off the surface; outlines scaled by huge factors
// leave it only pieces that lie near the clip rectangle, with the same
// winding everywhere inside it.
class OutlinePlacer
{
public:
    // How far outside the clip rectangle a piece may reach and still be kept
    // as it is: far below the rasteriser's fixed-point limits, and few
    // pieces are cut.
    static constexpr double RasterMargin = 256;

    // A smaller margin keeps the result closer to the clip rectangle, for
    // more pieces where outlines cross its edges.
    OutlinePlacer(double scale, QPointF offset, const QRectF &clip, double margin = RasterMargin);

    // Whether an outline with these bounds, before placing, can reach the clip.
    bool Reaches(const QRectF &bounds) const;
    void Add(const QPainterPath &outline);
    const QPainterPath &Result() const { return result_; }

private:
    struct Segment
    {
        QPointF points[4];
        int count; // 2 for a line, 4 for a cubic curve
    };

    QPointF Place(QPointF point) const { return offset_ + point * scale_; }
    QPointF Clamp(QPointF point) const;
    void AddSegment(const Segment &segment, int depth);
    void ConnectTo(QPointF point);

    double scale_;
    QPointF offset_;
    QRectF clip_;
    QRectF safe_;
    QPainterPath result_;
    QPointF current_;
};
