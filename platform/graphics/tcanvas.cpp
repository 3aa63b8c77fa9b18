// SPDX-License-Identifier: MIT
#include "tcanvas.h"

#include "tmetafile.h"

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
    filling_.reset();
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

QRectF TCanvas::Surface() const
{
    return QRectF(QPointF(0, 0),
                  metafile_ ? QSizeF(metafile_->DeviceSize()) : QSizeF(image_.size()));
}

TCanvas::Copy TCanvas::Locate(int X, int Y)
{
    const FontFace &face = Face();
    const double scale = face.EmPixels(Font.Height()) * pixelRatio_ / FontFace::ReferenceSize;
    const QPointF cellOrigin(X * pixelRatio_, Y * pixelRatio_);
    const QPointF baselineStart = cellOrigin + QPointF(0, face.Ascent() * scale);
    // Glyphs can reach back to the left of their pen position, though never
    // by as much as an em.
    const double reach = (Surface().right() - baselineStart.x()) / scale + FontFace::ReferenceSize;
    return {scale, cellOrigin, baselineStart, reach};
}

void TCanvas::Shape(const QString &S, const Copy &copy)
{
    if (!shaped_ || !shaped_->IsFor(S) || !shaped_->Reaches(copy.reach)) {
        shaped_.emplace(S, *face_, copy.reach);
        ForgetInk();
    }
}

QRectF TCanvas::CellsOf(const Copy &copy) const
{
    const QSizeF cells(shaped_->Advance() * copy.scale,
                       (face_->Ascent() + face_->Descent()) * copy.scale);
    return QRectF(copy.cellOrigin, cells) & Surface();
}

std::pair<QRectF, QRectF> TCanvas::InkOf(const Copy &copy) const
{
    const QRectF inkBounds = shaped_->InkBounds();
    // Antialiasing may touch the pixels around the outlines' bounds.
    const QRectF ink =
        QRectF(copy.baselineStart + inkBounds.topLeft() * copy.scale, inkBounds.size() * copy.scale)
            .adjusted(-1, -1, 1, 1);
    return {ink, ink & Surface()};
}

std::optional<std::pair<InkMask *, QPoint>> TCanvas::ServingMask(const Copy &copy,
                                                                 const QRectF &needed)
{
    for (InkMask &kept : inks_) {
        if (const auto shift = kept.ShiftFor(copy.scale, copy.cellOrigin, needed))
            return std::pair{&kept, *shift};
    }
    return std::nullopt;
}

void TCanvas::EndFilling(const std::function<bool(const InkMask &)> &unwanted)
{
    filling_.reset();
    // What no thread filled, or a fill that failed left, serves no copy.
    std::erase_if(
        inks_, [&](const InkMask &mask) { return !mask.Filled() || (unwanted && unwanted(mask)); });
}

InkMask &TCanvas::NewMask(const Copy &copy, const QRectF &ink, const QRectF &needed)
{
    // The sixteen copies take at most five places at the usual ratios
    // (1.25, 1.5, 1.2 …); at rarer ones the oldest mask makes room.
    if (inks_.size() == mostInkMasks)
        inks_.erase(inks_.begin());
    const QRect region = InkMask::RegionFor(ink, needed);
    if (!placed_ || !placed_->Serves(copy.scale, copy.cellOrigin, region))
        placed_.emplace(*shaped_, copy.scale, face_->Ascent() * copy.scale, copy.cellOrigin,
                        Surface());
    return inks_.emplace_back(copy.scale, copy.cellOrigin, copy.baselineStart, region);
}

void TCanvas::TextOut(int X, int Y, const QString &S)
{
    if (S.isEmpty())
        return;
    if (metafile_) {
        RecordTextOut(X, Y, S);
        return;
    }
    const Copy copy = Locate(X, Y);
    Shape(S, copy);

    QPainter painter(&image_);
    if (Brush.Style() == bsSolid)
        painter.fillRect(CellsOf(copy).toRect(), ColorToQColor(Brush.Color()));
    const QColor color = ColorToQColor(Font.Color());
    const auto [ink, needed] = InkOf(copy);
    if (!needed.isEmpty()) {
        auto kept = ServingMask(copy, needed);
        if (kept && filling_)
            filling_->Await(kept->first);
        if (!kept || !kept->first->Filled()) {
            // The masks being filled may move, and their outlines go.
            EndFilling();
            InkMask &mask = NewMask(copy, ink, needed);
            mask.Fill(*placed_, color);
            kept = std::pair{&mask, QPoint()};
        }
        kept->first->Draw(painter, kept->second, color);
    }
    painter.end();
    changed_();
}

void TCanvas::PrepareTextOut(std::span<const QPoint> places, const QString &S)
{
    if (S.isEmpty() || places.empty() || metafile_)
        return;
    Shape(S, Locate(places.front().x(), places.front().y()));
    // As far as the text is shaped for them: one further left has it
    // shaped anew, and what is kept of the last shaping goes.
    struct Place
    {
        Copy copy;
        QRectF ink, needed;
    };
    std::vector<Place> copies;
    for (const QPoint place : places) {
        const Copy copy = Locate(place.x(), place.y());
        if (!shaped_->Reaches(copy.reach))
            break;
        const auto [ink, needed] = InkOf(copy);
        if (!needed.isEmpty())
            copies.push_back({copy, ink, needed});
    }
    // Masks that serve none of the copies make room for theirs.
    EndFilling([&](const InkMask &mask) {
        return std::none_of(copies.begin(), copies.end(), [&](const Place &place) {
            return mask.ShiftFor(place.copy.scale, place.copy.cellOrigin, place.needed);
        });
    });
    // The masks planned follow those kept.
    const std::size_t firstPlanned = inks_.size();
    for (const auto &[copy, ink, needed] : copies) {
        if (ServingMask(copy, needed))
            continue;
        // The masks planned are filled from the glyphs kept now, and none
        // of them makes room for another.
        if (inks_.size() == mostInkMasks ||
            (inks_.size() > firstPlanned &&
             !placed_->Serves(copy.scale, copy.cellOrigin, InkMask::RegionFor(ink, needed))))
            break;
        NewMask(copy, ink, needed);
    }
    std::vector<InkMask *> masks;
    for (std::size_t i = firstPlanned; i < inks_.size(); ++i)
        masks.push_back(&inks_[i]);
    if (!masks.empty())
        filling_.emplace(std::move(masks), *placed_, ColorToQColor(Font.Color()));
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
