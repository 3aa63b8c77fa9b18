// SPDX-License-Identifier: MIT
#include "outlineplacer.h"

#include <algorithm>

namespace {

// Halving a piece this often makes it far smaller than the margin even from
// the largest scale; the limit only guards against non-finite input.
constexpr int maxDepth = 80;

QRectF BoundsOf(const QPointF *points, int count)
{
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Unlike QRectF::contains, true for bounds of no width or height as well.
bool Encloses(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() && inner.right() <= outer.right() &&
           inner.top() >= outer.top() && inner.bottom() <= outer.bottom();
}

bool LiesBeside(const QRectF &bounds, const QRectF &clip)
{
    return bounds.right() < clip.left() || bounds.left() > clip.right() ||
           bounds.bottom() < clip.top() || bounds.top() > clip.bottom();
}

QPointF Midpoint(QPointF a, QPointF b)
{
    return (a + b) / 2;
}

} // namespace

OutlinePlacer::OutlinePlacer(double scale, QPointF offset, const QRectF &clip, double margin)
    : scale_(scale), offset_(offset), clip_(clip),
      safe_(clip.adjusted(-margin, -margin, margin, margin))
{
    result_.setFillRule(Qt::WindingFill);
}

bool OutlinePlacer::Reaches(const QRectF &bounds) const
{
    return !LiesBeside(QRectF(Place(bounds.topLeft()), Place(bounds.bottomRight())), clip_);
}

QPointF OutlinePlacer::Clamp(QPointF point) const
{
    return QPointF(std::clamp(point.x(), clip_.left(), clip_.right()),
                   std::clamp(point.y(), clip_.top(), clip_.bottom()));
}

void OutlinePlacer::ConnectTo(QPointF point)
{
    if (point != current_)
        result_.lineTo(point);
    current_ = point;
}

void OutlinePlacer::Add(const QPainterPath &outline)
{
    QPointF subpathStart;
    QPointF previous;
    const auto closeSubpath = [&] {
        if (previous != subpathStart)
            AddSegment({{previous, subpathStart}, 2}, 0);
        result_.closeSubpath();
    };

    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        const QPointF point = Place(element);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            if (i > 0)
                closeSubpath();
            subpathStart = point;
            current_ = Clamp(point);
            result_.moveTo(current_);
            break;
        case QPainterPath::LineToElement:
            AddSegment({{previous, point}, 2}, 0);
            break;
        case QPainterPath::CurveToElement: {
            const QPointF control2 = Place(outline.elementAt(i + 1));
            const QPointF end = Place(outline.elementAt(i + 2));
            AddSegment({{previous, point, control2, end}, 4}, 0);
            i += 2;
            previous = end;
            continue;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
        previous = point;
    }
    if (outline.elementCount() > 0)
        closeSubpath();
}

// A piece that lies wholly beside the clip rectangle, on one side of it, is
// replaced by the line between its ends pressed onto that side: both run
// along the same edge outside the visible area, so the winding inside is
// unchanged. The lines that join pressed and unpressed ends lie outside too.
void OutlinePlacer::AddSegment(const Segment &segment, int depth)
{
    const QPointF *p = segment.points;
    const QPointF &end = p[segment.count - 1];
    const QRectF bounds = BoundsOf(p, segment.count);
    if (Encloses(safe_, bounds)) {
        ConnectTo(p[0]);
        if (segment.count == 2)
            result_.lineTo(end);
        else
            result_.cubicTo(p[1], p[2], end);
        current_ = end;
        return;
    }
    if (LiesBeside(bounds, clip_) || depth >= maxDepth) {
        ConnectTo(Clamp(p[0]));
        ConnectTo(Clamp(end));
        return;
    }
    if (segment.count == 2) {
        const QPointF middle = Midpoint(p[0], p[1]);
        AddSegment({{p[0], middle}, 2}, depth + 1);
        AddSegment({{middle, p[1]}, 2}, depth + 1);
        return;
    }
    // De Casteljau's halving of the cubic curve.
    const QPointF a = Midpoint(p[0], p[1]), b = Midpoint(p[1], p[2]), c = Midpoint(p[2], p[3]);
    const QPointF ab = Midpoint(a, b), bc = Midpoint(b, c);
    const QPointF middle = Midpoint(ab, bc);
    AddSegment({{p[0], a, ab, middle}, 4}, depth + 1);
    AddSegment({{middle, bc, c, p[3]}, 4}, depth + 1);
}
