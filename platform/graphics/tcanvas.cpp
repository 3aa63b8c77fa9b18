// SPDX-License-Identifier: MIT
#include "tcanvas.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t mostInkMasks = 8;

} // namespace

TCanvas::TCanvas(QImage &image, double pixelRatio, std::function<void()> changed)
    : image_(image), pixelRatio_(pixelRatio), changed_(std::move(changed))
{
}

const FontFace &TCanvas::Face()
{
    // Bold is weight 700, Qt's Bold; anything else is the normal weight.
    const QFont::Weight weight = Font.Style().testFlag(fsBold) ? QFont::Bold : QFont::Normal;
    const bool italic = Font.Style().testFlag(fsItalic);
    if (!face_ || !face_->Matches(Font.Name(), weight, italic)) {
        shaped_.reset();
        ForgetInk();
        face_.emplace(Font.Name(), weight, italic);
    }
    return *face_;
}

void TCanvas::ForgetInk()
{
    inks_.clear();
    placed_.reset();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    const QRect outer(QPoint(qRound(X1 * pixelRatio_), qRound(Y1 * pixelRatio_)),
                      QPoint(qRound(X2 * pixelRatio_) - 1, qRound(Y2 * pixelRatio_) - 1));
    if (outer.isEmpty())
        return;
    const int penWidth =
        std::min({std::max(1, qRound(pixelRatio_)), outer.width(), outer.height()});
    const QRect inside = outer.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    if (metafile_) {
        RecordRectangle(outer, inside, penWidth);
        return;
    }
    QPainter painter(&image_);
    // The pixels take the colours as they are, clNone's transparency too.
    if (image_.hasAlphaChannel())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (Brush.Style() == bsSolid && !inside.isEmpty())
        painter.fillRect(inside, ColorToQColor(Brush.Color()));
    const QColor pen = ColorToQColor(Pen.Color());
    painter.fillRect(outer.x(), outer.y(), outer.width(), penWidth, pen);
    painter.fillRect(outer.x(), outer.bottom() + 1 - penWidth, outer.width(), penWidth, pen);
    painter.fillRect(outer.x(), outer.y(), penWidth, outer.height(), pen);
    painter.fillRect(outer.right() + 1 - penWidth, outer.y(), penWidth, outer.height(), pen);
    painter.end();
    changed_();
}

void TCanvas::TextOut(int X, int Y, const QString &S)
{
    if (S.isEmpty())
        return;
    if (metafile_) {
        RecordTextOut(X, Y, S);
        return;
    }
    const FontFace &face = Face();
    const double scale = face.EmPixels(Font.Height()) * pixelRatio_ / FontFace::ReferenceSize;
    const QPointF cellOrigin(X * pixelRatio_, Y * pixelRatio_);
    const QPointF baselineStart = cellOrigin + QPointF(0, face.Ascent() * scale);
    const QRectF bitmap(0, 0, image_.width(), image_.height());

    // Glyphs can reach back to the left of their pen position, though never
    // by as much as an em.
    const double reach = (bitmap.right() - baselineStart.x()) / scale + FontFace::ReferenceSize;
    if (!shaped_ || !shaped_->IsFor(S) || !shaped_->Reaches(reach)) {
        shaped_.emplace(S, face, reach);
        ForgetInk();
    }

    QPainter painter(&image_);
    if (Brush.Style() == bsSolid) {
        const QSizeF cells(shaped_->Advance() * scale, (face.Ascent() + face.Descent()) * scale);
        const QRectF background = QRectF(cellOrigin, cells) & bitmap;
        painter.fillRect(background.toRect(), ColorToQColor(Brush.Color()));
    }
    const QRectF inkBounds = shaped_->InkBounds();
    // Antialiasing may touch the pixels around the outlines' bounds.
    const QRectF ink = QRectF(baselineStart + inkBounds.topLeft() * scale, inkBounds.size() * scale)
                           .adjusted(-1, -1, 1, 1);
    const QRectF needed = ink & bitmap;
    if (!needed.isEmpty()) {
        InkMask *mask = nullptr;
        std::optional<QPoint> shift;
        for (InkMask &kept : inks_) {
            if ((shift = kept.ShiftFor(scale, cellOrigin, needed))) {
                mask = &kept;
                break;
            }
        }
        if (!mask) {
            // The sixteen copies take at most five places at the usual
            // ratios (1.25, 1.5, 1.2 …); at rarer ones the oldest mask
            // makes room.
            if (inks_.size() == mostInkMasks)
                inks_.erase(inks_.begin());
            const QRect region = InkMask::RegionFor(ink, needed);
            if (!placed_ || !placed_->Serves(scale, cellOrigin, region))
                placed_.emplace(*shaped_, scale, face.Ascent() * scale, cellOrigin, bitmap);
            mask = &inks_.emplace_back(*placed_, cellOrigin, baselineStart, region);
            shift = QPoint();
        }
        mask->Draw(painter, *shift, ColorToQColor(Font.Color()));
    }
    painter.end();
    changed_();
}

QRectF TCanvas::TextInkBounds(int X, int Y, const QString &S)
{
    if (S.isEmpty())
        return {};
    const FontFace &face = Face();
    const double scale = face.EmPixels(Font.Height()) / FontFace::ReferenceSize;
    // Shaped apart from the copies' text, which stops where the surface does.
    const ShapedText shaped(S, face, std::numeric_limits<double>::infinity());
    QRectF bounds;
    for (const ShapedText::Glyph &glyph : shaped.Glyphs())
        bounds |= glyph.outline.boundingRect();
    if (bounds.isNull())
        return {};
    const QPointF baselineStart(X, Y + face.Ascent() * scale);
    return QRectF(baselineStart + bounds.topLeft() * scale, bounds.size() * scale);
}
