// SPDX-License-Identifier: MIT
#include "inkmask.h"

#include "outlineplacer.h"

#include <cmath>

namespace {

// Room around what the first copy needs, for the copies near it.
constexpr int neighbourhood = 64;
// Outline pieces pressed onto the clip's edges stay this far outside the
// mask, where their antialiasing cannot reach a pixel of it.
constexpr double clipMargin = 2;

std::optional<int> WholePixels(double distance)
{
    if (!(std::abs(distance) < 1e9) || std::floor(distance) != distance)
        return std::nullopt;
    return static_cast<int>(distance);
}

} // namespace

InkMask::InkMask(const ShapedText &text, double scale, QPointF cellOrigin, QPointF baselineStart,
                 const QRectF &ink, const QRectF &needed)
    : scale_(scale), cellOrigin_(cellOrigin),
      region_((needed.adjusted(-neighbourhood, -neighbourhood, neighbourhood, neighbourhood) & ink)
                  .toAlignedRect()),
      coverage_(region_.size(), QImage::Format_ARGB32_Premultiplied)
{
    coverage_.fill(Qt::transparent);
    OutlinePlacer placer(
        scale, baselineStart - region_.topLeft(),
        QRectF(coverage_.rect()).adjusted(-clipMargin, -clipMargin, clipMargin, clipMargin));
    for (const ShapedText::Glyph &glyph : text.Glyphs()) {
        if (placer.Reaches(glyph.bounds))
            placer.Add(glyph.outline);
    }
    QPainter painter(&coverage_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(placer.Result(), Qt::black);
}

std::optional<QPoint> InkMask::ShiftFor(double scale, QPointF cellOrigin,
                                        const QRectF &needed) const
{
    if (scale != scale_)
        return std::nullopt;
    const auto dx = WholePixels(cellOrigin.x() - cellOrigin_.x());
    const auto dy = WholePixels(cellOrigin.y() - cellOrigin_.y());
    if (!dx || !dy || !QRectF(region_).contains(needed.translated(-*dx, -*dy)))
        return std::nullopt;
    return QPoint(*dx, *dy);
}

void InkMask::Draw(QPainter &painter, QPoint shift, const QColor &color)
{
    if (tinted_.isNull() || color != tint_) {
        tinted_ = coverage_;
        QPainter tint(&tinted_);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted_.rect(), color);
        tint_ = color;
    }
    painter.drawImage(region_.topLeft() + shift, tinted_);
}
