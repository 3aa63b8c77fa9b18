// SPDX-License-Identifier: MIT
#include "fontface.h"

#include <QHash>
#include <QMutex>
#include <QTransform>

#include <utility>

namespace {

// Where no installed face can draw a text, for want of any font or of one
// that can shape its script, Qt stands in a font that no font file backs: the
// only one with no size and no character map.
bool IsStandIn(const QRawFont &font)
{
    return font.pixelSize() <= 0 && font.fontTable("cmap").isEmpty();
}

// Which font file, at which size and hinting, an outline is taken from.
QString FaceIdentity(const QRawFont &font)
{
    // The stand-in, the only one of its kind, has no names: Qt 6.4 crashes
    // when asked for them.
    if (IsStandIn(font))
        return {};
    return QStringLiteral("%1\n%2\n%3 %4 %5 %6")
        .arg(font.familyName(), font.styleName())
        .arg(font.weight())
        .arg(int(font.style()))
        .arg(font.pixelSize())
        .arg(int(font.hintingPreference()));
}

// A path of its own, sharing nothing with the one given: Qt works out a
// path's bounds, and what it paints it with, when first asked, into the
// data its copies share, so a copy read by another thread at the same time
// could see bounds half made.
QPainterPath OwnCopy(const QPainterPath &path)
{
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}

// Fetching an outline costs far more than drawing it: the font engine loads
// the glyph and runs its instructions. Texts repeat their letters, and a
// batch draws many pictures in one face, each with a face of its own, on
// several threads: the outlines are kept once for all of them. A font has
// a bounded number of glyphs, so this stays as small as the fonts used.
class OutlineCache
{
public:
    QPainterPath Outline(const QString &identity, const QRawFont &font, quint32 glyph)
    {
        const std::pair key(identity, glyph);
        {
            const QMutexLocker locked(&mutex_);
            if (const auto kept = outlines_.constFind(key); kept != outlines_.constEnd())
                return OwnCopy(*kept);
        }
        // Loaded outside the lock: each thread's font engine is its own.
        const QPainterPath outline = font.pathForGlyph(glyph);
        const QMutexLocker locked(&mutex_);
        outlines_.insert(key, OwnCopy(outline));
        return outline;
    }

private:
    QMutex mutex_;
    QHash<std::pair<QString, quint32>, QPainterPath> outlines_;
};

OutlineCache &Outlines()
{
    static OutlineCache cache;
    return cache;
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
    identity_ = FaceIdentity(primary_);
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
    if (font == primary_)
        return Outlines().Outline(identity_, font, glyph);
    if (IsStandIn(font))
        return Outline(primary_, 0);
    const QPainterPath outline = Outlines().Outline(FaceIdentity(font), font, glyph);
    // A long text is laid out smaller.
    const double scale = ReferenceSize / font.pixelSize();
    return scale == 1 ? outline : QTransform::fromScale(scale, scale).map(outline);
}
