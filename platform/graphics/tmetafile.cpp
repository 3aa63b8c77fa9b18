// SPDX-License-Identifier: MIT
#include "tmetafile.h"

#include "outlineplacer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// How far outside the picture the outlines kept may reach: cut this close,
// a vector drawing shows nothing past the picture's edges where a program
// that edits it would show it.
constexpr double vectorMargin = 1;

// What a metafile's canvas has for a bitmap: nothing. TCanvas reaches its
// bitmap only after the calls that a metafile records have returned.
QImage &NoBitmap()
{
    static QImage none;
    return none;
}

bool OnEdge(QPointF point, const QRectF &picture)
{
    return point.x() == picture.left() || point.x() == picture.right() ||
           point.y() == picture.top() || point.y() == picture.bottom();
}

// Twice the area a piece of outline encloses, as a polygon of its points.
double TwiceTheArea(const QList<QPointF> &points)
{
    double area = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF &a = points[i];
        const QPointF &b = points[(i + 1) % points.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area;
}

// Detail finer than this, in device pixels, is left out of the outlines
// kept: it shows only in the picture zoomed in eight times or more, and
// tiny letters filling the picture would otherwise make a file larger
// than readers of SVG take (libxml2 stops at 10 MB).
constexpr double finestDetail = 1.0 / 8;

bool Near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) <= finestDetail && std::abs(a.y() - b.y()) <= finestDetail;
}

// Whether a point lies within the finest detail of the line through a and b.
bool NearLine(QPointF point, QPointF a, QPointF b)
{
    const QPointF chord = b - a;
    const double length = std::hypot(chord.x(), chord.y());
    if (length == 0)
        return Near(point, a);
    const QPointF off = point - a;
    return std::abs(chord.x() * off.y() - chord.y() * off.x()) <= finestDetail * length;
}

// A piece of outline thinner than the finest detail, by points along it that
// enclose `area` twice: a strip from the first to the one farthest from it,
// as wide as it must be to enclose as much, on the same side, so that it
// leaves the same trace in the picture for four points, however many it
// had.
void AppendStrip(QPainterPath &kept, const QList<QPointF> &points, double area)
{
    const QPointF from = points.constFirst();
    QPointF to = from;
    for (const QPointF &point : points) {
        if (QPointF::dotProduct(point - from, point - from) >
            QPointF::dotProduct(to - from, to - from))
            to = point;
    }
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (length == 0)
        return;
    // Twice the area is the length times twice the width, with a sign for
    // the side the strip lies on.
    const QPointF across = QPointF(-along.y(), along.x()) * (area / (2 * length * length));
    kept.moveTo(from);
    kept.lineTo(to);
    kept.lineTo(to + across);
    kept.lineTo(from + across);
    kept.closeSubpath();
}

// Appends one closed piece of an outline, whose points enclose `area`
// twice, leaving out the points that lie within the finest detail of the
// last one kept and making a curve whose control points lie that close to
// its chord a line: no point of the piece moves by more than a detail. A
// piece thinner than a detail, as a hairline stroke of a tiny letter, would
// lose its area so, though it leaves a trace in the picture: it becomes a
// strip that keeps its area.
void AppendPiece(QPainterPath &kept, const QPainterPath &outline, qsizetype start, qsizetype end,
                 double area)
{
    QPainterPath piece;
    QPointF last = outline.elementAt(start);
    QList<QPointF> points{last};
    piece.moveTo(last);
    for (qsizetype i = start + 1; i < end; ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (element.isCurveTo()) {
            const QPointF control2 = outline.elementAt(i + 1);
            const QPointF to = outline.elementAt(i + 2);
            i += 2;
            if (!NearLine(element, last, to) || !NearLine(control2, last, to)) {
                piece.cubicTo(element, control2, to);
                points << element << control2 << to;
                last = to;
                continue;
            }
            if (!Near(to, last)) {
                piece.lineTo(to);
                points << to;
                last = to;
            }
        } else if (!Near(element, last)) {
            piece.lineTo(element);
            points << element;
            last = element;
        }
    }
    if (std::abs(TwiceTheArea(points)) >= std::abs(area) / 2) {
        kept.addPath(piece);
        return;
    }
    // The piece's own area, its curves followed, and points on it.
    QPainterPath alone;
    alone.moveTo(outline.elementAt(start));
    for (qsizetype i = start + 1; i < end; ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (element.isCurveTo()) {
            alone.cubicTo(element, outline.elementAt(i + 1), outline.elementAt(i + 2));
            i += 2;
        } else {
            alone.lineTo(element);
        }
    }
    const QList<QPolygonF> followed = alone.toSubpathPolygons();
    if (!followed.isEmpty())
        AppendStrip(kept, followed.constFirst(), TwiceTheArea(followed.constFirst()));
}

// Outlines cut to the picture leave the pieces of glyphs beside it pressed
// onto its edges. A closed piece that runs along the edges alone winds the
// same number of times round every point inside, which its area tells; with
// none it adds nothing, though some renderers would paint it as a hairline.
QPainterPath KeptPieces(const QPainterPath &outline, const QRectF &picture)
{
    QPainterPath kept;
    kept.setFillRule(outline.fillRule());
    const double negligible = 1e-9 * picture.width() * picture.height();
    qsizetype start = 0;
    while (start < outline.elementCount()) {
        qsizetype end = start + 1;
        while (end < outline.elementCount() && !outline.elementAt(end).isMoveTo())
            ++end;
        QList<QPointF> points;
        bool alongTheEdges = true;
        for (qsizetype i = start; i < end; ++i) {
            const QPainterPath::Element element = outline.elementAt(i);
            alongTheEdges = alongTheEdges && !element.isCurveTo() &&
                            element.type != QPainterPath::CurveToDataElement &&
                            OnEdge(element, picture);
            points << element;
        }
        const double area = TwiceTheArea(points);
        if (!alongTheEdges || std::abs(area) > negligible)
            AppendPiece(kept, outline, start, end, area);
        start = end;
    }
    return kept;
}

} // namespace

TMetafile::TMetafile(int width, int height, double pixelRatio)
    : width_(width), height_(height), pixelRatio_(pixelRatio),
      deviceSize_(qRound(width * pixelRatio), qRound(height * pixelRatio)),
      canvas_(*this, pixelRatio)
{
}

void TMetafile::Play(QPainter &painter) const
{
    for (const Fill &fill : fills_)
        painter.fillPath(fill.outline, fill.color);
}

void TMetafile::Record(const QPainterPath &outline, const QColor &color)
{
    if (outline.isEmpty() || color.alpha() == 0)
        return;
    fills_.push_back({outline, color});
}

void TMetafile::Record(const QRect &area, const QColor &color)
{
    const QRect inside = area & QRect(QPoint(0, 0), deviceSize_);
    if (inside.isEmpty())
        return;
    QPainterPath outline;
    outline.addRect(inside);
    Record(outline, color);
}

TCanvas::TCanvas(TMetafile &metafile, double pixelRatio)
    : image_(NoBitmap()), pixelRatio_(pixelRatio), metafile_(&metafile)
{
}

void TCanvas::RecordRectangle(const QRect &outer, const QRect &inside, int penWidth)
{
    const bool solid = Brush.Style() == bsSolid;
    if (solid && outer.contains(QRect(QPoint(0, 0), metafile_->DeviceSize())))
        metafile_->Clear();
    const QColor pen = ColorToQColor(Pen.Color());
    // Pen and brush alike: one fill, as many programs that read the picture
    // would rather have than five.
    if (solid && Brush.Color() == Pen.Color()) {
        metafile_->Record(outer, pen);
        return;
    }
    if (solid && !inside.isEmpty())
        metafile_->Record(inside, ColorToQColor(Brush.Color()));
    metafile_->Record(QRect(outer.x(), outer.y(), outer.width(), penWidth), pen);
    metafile_->Record(QRect(outer.x(), outer.bottom() + 1 - penWidth, outer.width(), penWidth),
                      pen);
    metafile_->Record(QRect(outer.x(), outer.y(), penWidth, outer.height()), pen);
    metafile_->Record(QRect(outer.right() + 1 - penWidth, outer.y(), penWidth, outer.height()),
                      pen);
}

// As TextOut on a bitmap, but for the last step: the outlines of each copy
// are kept rather than filled into pixels.
void TCanvas::RecordTextOut(int X, int Y, const QString &S)
{
    const Copy copy = Locate(X, Y);
    Shape(S, copy);
    const QRectF picture = Surface();
    if (Brush.Style() == bsSolid)
        metafile_->Record(CellsOf(copy).toRect(), ColorToQColor(Brush.Color()));
    // Outlines scaled by a huge height are cut to pieces near the picture,
    // so the recording stays small whatever the height.
    OutlinePlacer placer(copy.scale, copy.baselineStart, picture, vectorMargin);
    // Marks without an advance of their own can pile up on one place, as
    // many as the text holds. Filled by winding, a glyph lying exactly on one
    // already kept adds no ink, so it is kept once and the recording grows
    // with what the picture shows, not with the text.
    std::multimap<std::tuple<double, double, double, double>, const QPainterPath *> kept;
    for (const ShapedText::Glyph &glyph : shaped_->Glyphs()) {
        if (!placer.Reaches(glyph.bounds))
            continue;
        const auto place = std::make_tuple(glyph.bounds.left(), glyph.bounds.top(),
                                           glyph.bounds.right(), glyph.bounds.bottom());
        const auto [first, last] = kept.equal_range(place);
        if (std::any_of(first, last,
                        [&](const auto &each) { return *each.second == glyph.outline; }))
            continue;
        kept.emplace(place, &glyph.outline);
        placer.Add(glyph.outline);
    }
    metafile_->Record(KeptPieces(placer.Result(), picture), ColorToQColor(Font.Color()));
}
