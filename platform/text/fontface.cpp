// SPDX-License-Identifier: MIT
#include "fontface.h"

namespace {

// Where no installed face can draw a text, for want of any font or of one
// that can shape its script, Qt stands in a font that no font file backs: the
// only one with no size and no character map.
bool IsStandIn(const QRawFont &font)
{
    return font.pixelSize() <= 0 && font.fontTable("cmap").isEmpty();
}

} // namespace

FontFace::FontFace(const QString &name, QFont::Weight weight, bool italic)
    : name_(name), weight_(weight), italic_(italic)
{
    font_.setFamily(name);
    font_.setPixelSize(static_cast<int>(ReferenceSize));
    font_.setWeight(weight);
    font_.setItalic(italic);
    // Explicit choices, so that neither fontconfig nor X resources can change
    // the outlines; no kerning, as the classic text output has none.
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setKerning(false);
    shapingFont_ = font_;
    // No ligatures either where a script does without shaping: Qt then still
    // shapes the scripts it cannot draw otherwise, but not Arabic, Hebrew or
    // Thai, which the shaping font is for.
    font_.setStyleStrategy(QFont::PreferNoShaping);
    primary_ = QRawFont::fromFont(font_);
    const QList<QPointF> tab =
        primary_.advancesForGlyphIndexes(primary_.glyphIndexesForString(QStringLiteral("\t")));
    tabAdvance_ = tab.isEmpty() ? 0 : tab.first().x();
}

bool FontFace::AnyInstalled()
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    return !IsStandIn(QRawFont::fromFont(font));
}

double FontFace::EmPixels(int height) const
{
    if (height == 0)
        return DefaultEmPixels;
    if (height < 0)
        return -static_cast<double>(height);
    return height * ReferenceSize / (Ascent() + Descent());
}

QPainterPath FontFace::Outline(const QRawFont &font, quint32 glyph) const
{
    // The stand-in's glyph would be traced from a bitmap as large as the
    // reference size, a quarter of a second a character, into a frame too
    // thin to see; the face's own missing-glyph box says the same at once.
    // Only with no font at all is the face itself the stand-in; its one box
    // glyph is then traced once and kept.
    if (font != primary_)
        return IsStandIn(font) ? Outline(primary_, 0) : font.pathForGlyph(glyph);
    auto cached = outlines_.constFind(glyph);
    if (cached == outlines_.constEnd())
        cached = outlines_.insert(glyph, font.pathForGlyph(glyph));
    return *cached;
}
