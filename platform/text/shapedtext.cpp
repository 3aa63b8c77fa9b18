// SPDX-License-Identifier: MIT
#include "shapedtext.h"

#include "fontface.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

// Graphemes in the first try; each try after it adds three times as many.
constexpr qsizetype firstTry = 64;

struct Directions
{
    bool rightToLeft = false;
    bool explicitFormatting = false;
};

Directions ScanDirections(QStringView text)
{
    Directions found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
            found.rightToLeft = true;
            break;
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            found.explicitFormatting = true;
            break;
        default:
            break;
        }
    }
    return found;
}

// The grapheme boundary `count` boundaries after `from`, or the first one at
// or after it for a count of 0. Only as much of the text is read as it takes:
// a boundary is sure once a character after it has been seen.
qsizetype GraphemeBoundary(const QString &text, qsizetype from, qsizetype count)
{
    qsizetype window = std::min(text.size(), from + count + 64);
    for (;;) {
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

// Where a cut after `cut` must really go so that the shaped part shows the
// same glyphs, left to right, as the whole text would. A run of right-to-left
// text reads backwards on screen, so a run the cut falls into is kept whole:
// it ends at the next left-to-right letter.
qsizetype SafeCut(const QString &text, qsizetype cut)
{
    const Directions directions = ScanDirections(QStringView(text).first(cut));
    if (directions.explicitFormatting)
        return text.size();
    if (!directions.rightToLeft)
        return cut;
    while (cut < text.size() && text[cut].direction() != QChar::DirL)
        ++cut;
    return GraphemeBoundary(text, cut, 0);
}

// Scripts whose every character has one glyph whatever stands beside it.
// Drawn without shaping, they have no kerning and no ligatures, as the
// classic text output draws them; every other script is shaped.
bool NeedsNoShaping(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Unknown:
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

// The ranges drawn with the face's shaping font. Marks, digits, spaces and
// punctuation belong to the script before them, or to the first one after
// them at the start, as in Qt's own division of a text into scripts, so that
// a boundary between the two fonts falls where Qt divides the text anyway.
QList<QTextLayout::FormatRange> ShapedRanges(QStringView text, const QFont &shapingFont)
{
    QList<QTextLayout::FormatRange> ranges;
    QTextCharFormat shaping;
    shaping.setFont(shapingFont);
    QChar::Script current = QChar::Script_Common;
    qsizetype runStart = 0;
    const auto endRun = [&](qsizetype end) {
        if (!NeedsNoShaping(current) && end > runStart)
            ranges.append({static_cast<int>(runStart), static_cast<int>(end - runStart), shaping});
        runStart = end;
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        char32_t c = text[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited ||
            script == current)
            continue;
        if (current == QChar::Script_Common) {
            current = script; // the start takes the first script after it
            continue;
        }
        endRun(at);
        current = script;
    }
    endRun(text.size());
    return ranges;
}

} // namespace

ShapedText::ShapedText(const QString &text, const FontFace &face, double reach)
    : text_(text), face_(&face)
{
    qsizetype graphemesToShape = firstTry;
    qsizetype cut = 0;
    for (;;) {
        const qsizetype end = SafeCut(text, GraphemeBoundary(text, cut, graphemesToShape));
        Shape(QStringView(text).first(end), face);
        complete_ = end == text.size();
        if (Reaches(reach))
            return;
        cut = end;
        graphemesToShape *= 3;
    }
}

bool ShapedText::IsFor(const QString &text, const FontFace &face) const
{
    if (face_ != &face || text.size() != text_.size())
        return false;
    // The same press hands the same shared string to every copy.
    return text.constData() == text_.constData() || text == text_;
}

void ShapedText::Shape(QStringView text, const FontFace &face)
{
    QTextLayout layout(text.toString(), face.Font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setFormats(ShapedRanges(text, face.ShapingFont()));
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
        const QPointF lineStart(line.x() - advance_, line.y() + line.ascent());
        for (const QGlyphRun &run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                QPainterPath outline = face.Outline(font, indexes[i]);
                if (outline.isEmpty())
                    continue;
                outline.translate(positions[i] - lineStart);
                glyphs_.push_back({outline, outline.controlPointRect()});
                inkBounds_ |= glyphs_.back().bounds;
            }
        }
        advance_ += line.horizontalAdvance();
    }
}
