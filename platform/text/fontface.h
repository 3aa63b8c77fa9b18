// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

// A face resolved once at a large reference size, where unhinted outlines and
// advances are exact. Text of any height is drawn by scaling these outlines,
// so no height ever reaches the font engine's own size limits.
class FontFace
{
public:
    static constexpr double ReferenceSize = 2048;
    // The character height that a height of 0 stands for: 12 points at 96 dpi.
    static constexpr double DefaultEmPixels = 16;

    // In the font's own terms, so that the engine knows nothing of the
    // canvas above it: a weight from QFont's scale, upright or italic.
    FontFace(const QString &name, QFont::Weight weight, bool italic);

    // Whether the system has a face to draw with at all. Without one Qt
    // draws an empty box for every character, which is no picture of a text.
    static bool AnyInstalled();

    bool Matches(const QString &name, QFont::Weight weight, bool italic) const
    {
        return name == name_ && weight == weight_ && italic == italic_;
    }
    bool IsValid() const { return primary_.isValid(); }

    // The font for Latin, Greek and Cyrillic, drawn as the classic text
    // output draws them: each character's own glyph at its own advance.
    const QFont &Font() const { return font_; }
    // The font for the scripts whose letters take their shape from their
    // neighbours (joining, conjuncts, marks placed on their base).
    const QFont &ShapingFont() const { return shapingFont_; }
    // The character cell above and below the baseline, in reference pixels.
    double Ascent() const { return primary_.ascent(); }
    double Descent() const { return primary_.descent(); }

    // The face's own advance for a tab, in reference pixels: classic text
    // output moves the pen by it rather than to a tab stop.
    double TabAdvance() const { return tabAdvance_; }

    // Pixels per em for a height by the font-height rule.
    double EmPixels(int height) const;

    // A glyph's outline at the reference size, from this face or, for
    // characters it lacks, the face standing in for it, of a font at any
    // size. Any thread may ask.
    QPainterPath Outline(const QRawFont &font, quint32 glyph) const;

private:
    // As asked for: QFont brings a weight into its own range.
    QString name_;
    QFont::Weight weight_;
    bool italic_;
    QFont font_;
    QFont shapingFont_;
    QRawFont primary_;
    // Which font file the outlines come from, for the outlines kept.
    QString identity_;
    double tabAdvance_ = 0;
};
