#include "fontface.h"

FontFace::FontFace(const QString &name, TFontStyles style) : name_(name), style_(style)
{
    font_.setFamily(name);
    font_.setPixelSize(static_cast<int>(ReferenceSize));
    font_.setWeight(style.testFlag(fsBold) ? QFont::Bold : QFont::Normal);
    font_.setItalic(style.testFlag(fsItalic));
    // Explicit choices, so that neither fontconfig nor X resources can change
    // the outlines; no kerning or ligatures, as the classic text output has none.
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setKerning(false);
    font_.setStyleStrategy(QFont::PreferNoShaping);
    primary_ = QRawFont::fromFont(font_);
}

bool FontFace::AnyInstalled()
{
    // The boxes come from a stand-in that no font file backs, so it has no
    // character map, which every face fontconfig finds for Qt has.
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    return !QRawFont::fromFont(font).fontTable("cmap").isEmpty();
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
    if (font != primary_)
        return font.pathForGlyph(glyph);
    auto cached = outlines_.constFind(glyph);
    if (cached == outlines_.constEnd())
        cached = outlines_.insert(glyph, font.pathForGlyph(glyph));
    return *cached;
}
