// SPDX-License-Identifier: MIT
#include "comparison.h"
#include "drawshadowtext.h"
#include "tbitmap.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int pictureWidth = 497;
constexpr int pictureHeight = 273;
// The font the layer resolves for DrawShadowText, so that the bare version
// fills the very same outlines.
QFont ReferenceFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(2048);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The glyph outlines of a text at the reference size, the top left of its
// first character cell at the origin.
QPainterPath ShapeBare(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QPainterPath path;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            path.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
    }
    return path;
}

// The same picture as DrawShadowText with nothing between the caller and
// QPainter, drawn the quickest way QPainter offers, as the layer draws it:
// the outlines filled once into a coverage mask, the mask tinted once per
// colour and blended at each copy's place.
void DrawBare(QImage &image, const QPainterPath &reference, double scale)
{
    const QPainterPath glyphs = QTransform::fromScale(scale, scale).map(reference);
    const QRect bounds = glyphs.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter fill(&mask);
    fill.setRenderHint(QPainter::Antialiasing);
    fill.translate(-bounds.topLeft());
    fill.fillPath(glyphs, Qt::black);
    fill.end();
    const auto tinted = [&](const QColor &color) {
        QImage ink = mask;
        QPainter tint(&ink);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(ink.rect(), color);
        return ink;
    };
    const QImage band = tinted(QColor(0xC0, 0xC0, 0xC0));
    const QImage front = tinted(Qt::black);

    QPainter painter(&image);
    painter.fillRect(0, 0, pictureWidth, pictureHeight, Qt::white);
    for (int i = 1; i <= 15; ++i)
        painter.drawImage(bounds.topLeft() + QPoint(10 + i, 50 - 2 * i), band);
    painter.drawImage(bounds.topLeft() + QPoint(10, 50), front);
}

struct Case
{
    const char *name;
    Side a;
    Side b;
    const char *goal;
    double limit;
};

} // namespace

int main(int argc, char *argv[])
{
    // Fonts are all it needs, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QString text = QStringLiteral("sem píš");
    QString longText;
    while (longText.size() < 1'000'000)
        longText += QStringLiteral("sem píš ");
    longText.truncate(1'000'000);
    const QString longStart = longText.left(100);
    // Right-to-left text shows its end first; one isolate control puts the
    // whole text in a right-to-left run.
    QString hebrew = QStringLiteral("abc ");
    while (hebrew.size() < 1'000'004)
        hebrew += QChar(char16_t(0x05D0 + hebrew.size() % 27));
    const QString isolated = QChar(0x2067) + longText.left(999'999);
    // The run ended by a letter, or by more spaces than are shaped to
    // measure them, shows its end first all the same.
    const QString hebrewEnded = hebrew + QStringLiteral("x");
    const QString hebrewSpaced = hebrew + QStringLiteral(" ").repeated(5000);
    QString arabic;
    while (arabic.size() < 200'000)
        arabic += QString::fromUtf8("مرحبا بالعالم ");
    arabic.truncate(200'000);
    // A shaped script is cut only at a space.
    QString devanagari;
    while (devanagari.size() < 1'000'000)
        devanagari += QString::fromUtf8("नमस्ते दुनिया ");
    devanagari.truncate(1'000'000);

    // Brackets paired after a right-to-left letter, and an embedding that
    // holds a letter before more brackets open than the algorithm pairs:
    // they are another run's, and the text is cut as any other. So it is
    // where an isolate follows an embedding that held a letter.
    const QString body = QStringLiteral("ab ").repeated(333'333);
    const QString bracketed = QString::fromUtf8("א(ב)") + body + QChar(0x202A) +
                              QStringLiteral("x") + QChar(0x202C) +
                              QStringLiteral("(").repeated(64);
    const QString embedded =
        QChar(0x202B) + QString::fromUtf8("א") + QChar(0x202C) + body + QChar(0x2066);

    TBitmap bitmap(pictureWidth, pictureHeight);
    TCanvas &canvas = bitmap.Canvas();
    // Every press is measured as it happens when the text has just been
    // edited: one DrawShadowText call on a canvas whose last text was a
    // different one, so the text is shaped anew.
    const auto press = [&](const QString &s, int height) {
        return Side{[&] { canvas.TextOut(0, 0, QStringLiteral("x")); },
                    [&, s, height] { DrawShadowText(canvas, s, height, clBlack); }};
    };
    // As the same text drawn again, e.g. in another colour: shaped before.
    const Side repress{nullptr, [&] { DrawShadowText(canvas, text, 40, clBlack); }};

    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    const QFont font = ReferenceFont();
    const QRawFont raw = QRawFont::fromFont(font);
    const double scale40 = 40 / (raw.ascent() + raw.descent());
    const QPainterPath shaped = ShapeBare(text, font);
    const Side barePress{nullptr, [&] { DrawBare(image, ShapeBare(text, font), scale40); }};
    const Side bareRepress{nullptr, [&] { DrawBare(image, shaped, scale40); }};
    const Side bareFill{nullptr, [&] { image.fill(Qt::white); }};

    const Case cases[] = {
        {"layer vs bare QPainter", press(text, 40), barePress, "target", 1.05},
        {"layer vs bare QPainter, text shaped before", repress, bareRepress, "target", 1.05},
        {"\"sem píš\" at 40 vs bare white fill", press(text, 40), bareFill, "aim", 10},
        {"1,000,000 characters vs first 100, height 40", press(longText, 40), press(longStart, 40),
         "target", 1.5},
        {"1,000,000 characters vs first 100, height 200", press(longText, 200),
         press(longStart, 200), "target", 1.5},
        {"abc + 1,000,000 Hebrew letters vs first 100, height 40", press(hebrew, 40),
         press(hebrew.left(100), 40), "target", 1.5},
        {"abc + 1,000,000 Hebrew letters + x vs first 100 + x, height 40", press(hebrewEnded, 40),
         press(hebrew.left(100) + QStringLiteral("x"), 40), "target", 1.5},
        {"abc + 1,000,000 Hebrew letters + 5000 spaces vs first 100, height 40",
         press(hebrewSpaced, 40), press(hebrew.left(100), 40), "target", 1.5},
        {"U+2067 + 999,999 characters vs first 100, height 40", press(isolated, 40),
         press(isolated.left(100), 40), "target", 1.5},
        {"brackets, an embedding, 1,000,000 characters and 64 brackets open vs first 100, "
         "height 40",
         press(bracketed, 40), press(bracketed.left(100), 40), "target", 1.5},
        {"an embedding, 1,000,000 characters and an isolate vs first 100, height 40",
         press(embedded, 40), press(embedded.left(100), 40), "target", 1.5},
        {"200,000 Arabic characters vs first 100, height 200", press(arabic, 200),
         press(arabic.left(100), 200), "target", 1.5},
        {"1,000,000 Devanagari characters vs first 100, height 40", press(devanagari, 40),
         press(devanagari.left(100), 40), "target", 1.5},
        {"height 10000 vs 40", press(text, 10000), press(text, 40), "target", 2},
        {"height 100000 vs 40", press(text, 100000), press(text, 40), "target", 2},
        {"height 2147483647 vs 40", press(text, INT_MAX), press(text, 40), "target", 2},
        {"height -2147483648 vs 40", press(text, INT_MIN), press(text, 40), "target", 2},
    };

    // A screen ratio that puts the copies between device pixels, against
    // ratio 1 on a bitmap of as many device pixels with the text as large.
    const auto atRatio = [&](double ratio) {
        auto fractional = std::make_shared<TBitmap>(pictureWidth, pictureHeight, ratio);
        const QSize pixels(qRound(pictureWidth * ratio), qRound(pictureHeight * ratio));
        auto whole = std::make_shared<TBitmap>(pixels.width(), pixels.height());
        const int height = 40;
        return std::pair{
            Side{[fractional] { fractional->Canvas().TextOut(0, 0, QStringLiteral("x")); },
                 [fractional, &text] {
                     DrawShadowText(fractional->Canvas(), text, height, clBlack);
                 }},
            Side{[whole] { whole->Canvas().TextOut(0, 0, QStringLiteral("x")); },
                 [whole, &text, pixels, ratio] {
                     DrawShadowText(whole->Canvas(), text, qRound(height * ratio), clBlack,
                                    ShadowFrame{QPoint(), pixels, clWhite});
                 }}};
    };
    const auto [at125, as125] = atRatio(1.25);
    const auto [at150, as150] = atRatio(1.5);
    const Case ratios[] = {
        {"a press at ratio 1.25 vs at 1 with as many device pixels", at125, as125, "target", 1.5},
        {"a press at ratio 1.5 vs at 1 with as many device pixels", at150, as150, "target", 1.5},
    };

    for (const Case &c : ratios) {
        const Medians m = Compare(c.a, c.b);
        std::printf("%s: %.2fx (%s <= %gx)  [medians %.1f us vs %.1f us]\n", c.name, m.a / m.b,
                    c.goal, c.limit, m.a, m.b);
        std::fflush(stdout);
    }
    for (const Case &c : cases) {
        const Medians m = Compare(c.a, c.b);
        std::printf("%s: %.2fx (%s <= %gx)  [medians %.1f us vs %.1f us]\n", c.name, m.a / m.b,
                    c.goal, c.limit, m.a, m.b);
        std::fflush(stdout);
    }
    return 0;
}
