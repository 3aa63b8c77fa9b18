// SPDX-License-Identifier: MIT
#include "shapedtext.h"

#include "cutfinder.h"
#include "fontface.h"
#include "shapingscripts.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How far apart Qt's tab stops are set, in reference pixels: a whole
// number, which its fixed-point positions hold exactly.
constexpr qreal tabStops = 64;

// The most UTF-16 units laid out at the reference size: at four ems each,
// as wide as Qt's fixed-point positions reach there.
constexpr qsizetype longestAtReferenceSize = 4096;

// Graphemes in the first try; each try after it adds three times as many.
constexpr qsizetype firstTry = 64;

// The grapheme boundary `count` boundaries after `from`, or the first one at
// or after it for a count of 0. Only as much of the text is read as it takes:
// a boundary is sure once a character after it has been seen.
qsizetype GraphemeBoundary(const QString &text, qsizetype from, qsizetype count)
{
    qsizetype window = std::min(text.size(), from + count + 64);
    for (;;) {
        // Never between the halves of a pair, which alone are two controls.
        if (window < text.size() && text[window].isLowSurrogate())
            ++window;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), window);
        finder.setPosition(from);
        qsizetype at = finder.isAtBoundary() || from >= window ? from : finder.toNextBoundary();
        for (qsizetype n = 0; n < count && at < window; ++n)
            at = finder.toNextBoundary();
        if (at < window || window == text.size())
            return at;
        window = std::min(text.size(), from + 2 * (window - from));
    }
}

// The ranges drawn with the face's shaping font: the characters of the
// scripts that need it, and the common and inherited ones after them; and
// every character Unicode mirrors, such as a bracket, with the marks on it:
// Qt draws one at a right-to-left level as it is, unmirrored, where it does
// not shape.
QList<QTextLayout::FormatRange> ShapedRanges(QStringView text, const QFont &shapingFont)
{
    QList<QTextLayout::FormatRange> ranges;
    QTextCharFormat shaping;
    shaping.setFont(shapingFont);
    QChar::Script current = QChar::Script_Common;
    // None open: -1.
    qsizetype rangeStart = -1;
    bool shaped = false;
    const auto endRange = [&](qsizetype end) {
        if (rangeStart >= 0)
            ranges.append(
                {static_cast<int>(rangeStart), static_cast<int>(end - rangeStart), shaping});
        rangeStart = -1;
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        char32_t c = text[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        const QChar::Script script = QChar::script(c);
        if (script != QChar::Script_Common && script != QChar::Script_Inherited)
            current = script;
        if (script != QChar::Script_Inherited)
            shaped = !NeedsNoShaping(current) || QChar::hasMirrored(c);
        if (!shaped)
            endRange(at);
        else if (rangeStart < 0)
            rangeStart = at;
    }
    endRange(text.size());
    return ranges;
}

} // namespace

ShapedText::ShapedText(const QString &text, const FontFace &face, double reach) : text_(text)
{
    CutFinder cuts(text);
    qsizetype graphemesToShape = firstTry;
    qsizetype cut = 0;
    for (;;) {
        const qsizetype from = GraphemeBoundary(text, cut, graphemesToShape);
        // What is left is shaped whole, as few graphemes as a try holds: the
        // text need not be read for cuts, as a short one, a label's, never is.
        if (from == text.size()) {
            Shape(text, face);
            complete_ = true;
            return;
        }
        const qsizetype end = cuts.SafeCutFrom(from);
        const std::optional<CutFinder::Tail> tail = cuts.TailBefore(from, end);
        if (tail && ShapeTail(text, face, cuts, *tail, end, graphemesToShape, reach))
            return;
        Shape(QStringView(text).first(end), face);
        complete_ = end == text.size();
        if (Reaches(reach))
            return;
        cut = end;
        graphemesToShape *= 3;
    }
}

// The text up to the cut at `end` with the middle of a right-to-left run
// left out, as long as the kept end of the run reaches far enough; false
// where all of it must be shaped.
bool ShapedText::ShapeTail(const QString &text, const FontFace &face, const CutFinder &cuts,
                           const CutFinder::Tail &tail, qsizetype end, qsizetype units,
                           double reach)
{
    // What follows the run lies to its right: the kept end of the run must
    // reach past the edge by itself. Of a long row of neutrals after the run
    // only those up to its first space are kept, for the glyphs before them.
    constexpr qsizetype longestFollowing = 4096;
    qsizetype neutralsKept = tail.end;
    if (tail.end - tail.trailing > longestFollowing) {
        const auto neutrals = QStringView(text).sliced(tail.trailing, longestFollowing);
        const auto space = std::find_if(neutrals.begin(), neutrals.end(),
                                        [](QChar c) { return c.direction() == QChar::DirWS; });
        if (space == neutrals.end())
            return false;
        neutralsKept = tail.trailing + (space - neutrals.begin()) + 1;
    }
    if (end - tail.end > longestFollowing)
        return false;
    const QString following = text.sliced(tail.trailing, neutralsKept - tail.trailing) +
                              text.sliced(tail.end, end - tail.end);
    Shape(following, face);
    reach += advance_;
    for (;; units *= 3) {
        if (tail.trailing - tail.start <= 2 * units)
            return false;
        const qsizetype kept = cuts.TailCutFrom(tail, tail.trailing - units);
        if (kept == tail.trailing)
            continue;
        Shape(text.first(tail.start) + text.sliced(kept, tail.trailing - kept) + following, face);
        complete_ = false;
        if (advance_ >= reach)
            return true;
    }
}

bool ShapedText::IsFor(const QString &text) const
{
    if (text.size() != text_.size())
        return false;
    // The same press hands the same shared string to every copy.
    return text.constData() == text_.constData() || text == text_;
}

void ShapedText::Shape(QStringView text, const FontFace &face)
{
    // Qt places glyphs in 26.6 fixed point, which at the reference size
    // holds 2^25 pixels, some 16,000 ems: a text long enough to reach past
    // that, at four ems a character, is laid out as many times smaller as
    // it takes, and its glyphs placed back at the reference size.
    int shrink = 1;
    while (text.size() > longestAtReferenceSize * shrink && shrink < int(FontFace::ReferenceSize))
        shrink *= 2;
    QFont font = face.Font();
    QFont shapingFont = face.ShapingFont();
    if (shrink > 1) {
        font.setPixelSize(int(FontFace::ReferenceSize) / shrink);
        shapingFont.setPixelSize(int(FontFace::ReferenceSize) / shrink);
    }
    QTextLayout layout(text.toString(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setUseDesignMetrics(true);
    // The spaces before a forced line break take their room on the one
    // baseline, as any others do, and those at the end are part of the
    // text's cells.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    // Set, for the width of each tab to be known: each then takes the
    // face's advance for it instead.
    option.setTabStopDistance(tabStops);
    layout.setTextOption(option);
    layout.setFormats(ShapedRanges(text, shapingFont));
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Laid out now, so that no line is asked for past the end of the text.
        line.setLineWidth(std::numeric_limits<qreal>::max());
        if (line.textStart() + line.textLength() >= text.size())
            break;
    }
    layout.endLayout();

    glyphs_.clear();
    inkBounds_ = QRectF();
    advance_ = 0;
    // A forced line break inside the text does not start a new line: the
    // text stays on one baseline, line after line.
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        const QPointF lineStart(line.x() * shrink - advance_, (line.y() + line.ascent()) * shrink);
        // A tab takes the face's own advance, not the way to Qt's next tab
        // stop. It lies at the paragraph's level, so what follows it in the
        // text follows it on screen, and moves with it.
        double tabsMoved = 0;
        const int lineEnd = line.textStart() + line.textLength();
        int from = line.textStart();
        for (int at = from; at <= lineEnd; ++at) {
            if (at < lineEnd && text[at] != u'\t')
                continue;
            if (at > from)
                AddGlyphs(line.glyphRuns(from, at - from), face, shrink,
                          lineStart - QPointF(tabsMoved, 0));
            if (at < lineEnd) {
                // Qt's tab ends at the next of its stops.
                int tab = at;
                const qreal tabWidth = tabStops - std::fmod(line.cursorToX(&tab), tabStops);
                tabsMoved += face.TabAdvance() - tabWidth * shrink;
            }
            from = at + 1;
        }
        // Its natural width would count the last glyph's ink past its
        // advance too.
        int end = lineEnd;
        advance_ += std::max(line.horizontalAdvance(), line.cursorToX(&end)) * shrink + tabsMoved;
    }
}

void ShapedText::AddGlyphs(const QList<QGlyphRun> &runs, const FontFace &face, int shrink,
                           QPointF origin)
{
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QPainterPath outline = face.Outline(font, indexes[i]);
            if (outline.isEmpty())
                continue;
            outline.translate(positions[i] * shrink - origin);
            glyphs_.push_back({outline, outline.controlPointRect()});
            inkBounds_ |= glyphs_.back().bounds;
        }
    }
}
