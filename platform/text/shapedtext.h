// SPDX-License-Identifier: MIT
#pragma once

#include "cutfinder.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <vector>

class FontFace;

// A line of text shaped in a face at its reference size: every glyph's
// outline, placed relative to the start of the baseline, y downwards.
//
// Only as much of the text is shaped as can be seen: shaping stops once the
// pen has passed the reach asked for, at the first cut after it that shows
// what the whole text shows (CutFinder), so the cost follows the visible
// part, however long the text is.
class ShapedText
{
public:
    struct Glyph
    {
        QPainterPath outline;
        QRectF bounds;
    };

    ShapedText(const QString &text, const FontFace &face, double reach);

    // Only the text tells: whoever keeps a shaped text drops it along with
    // the face it was shaped in (TCanvas does on every change of font).
    bool IsFor(const QString &text) const;
    bool Reaches(double reach) const { return complete_ || advance_ >= reach; }

    double Advance() const { return advance_; }
    // The union of the glyphs' bounds.
    QRectF InkBounds() const { return inkBounds_; }
    const std::vector<Glyph> &Glyphs() const { return glyphs_; }

private:
    bool ShapeTail(const QString &text, const FontFace &face, const CutFinder &cuts,
                   const CutFinder::Tail &tail, qsizetype end, qsizetype units, double reach);
    void Shape(QStringView text, const FontFace &face);
    void AddGlyphs(const QList<QGlyphRun> &runs, const FontFace &face, int shrink, QPointF origin);

    QString text_;
    std::vector<Glyph> glyphs_;
    QRectF inkBounds_;
    double advance_ = 0;
    bool complete_ = false;
};
