// SPDX-License-Identifier: MIT
// The drawing on a metafile for any text, any 32-bit height and any colour,
// read as ReadShadowInput reads them. Its SVG and its PDF must stay below a
// bound whatever the text and height, and what a viewer shows of it must
// ink the same box as the bitmap's drawing of the same picture, to within a
// pixel on each side. libFuzzer's per-input timeout catches any input that
// is slow.

#include "drawshadowtext.h"
#include "fontface.h"
#include "pictureencoding.h"
#include "playedmetafile.h"
#include "shadowinput.h"
#include "shapedtext.h"
#include "tbitmap.h"
#include "tmetafile.h"

#include <QBuffer>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <tuple>

namespace {

// A file grows with what the picture shows, not with the text: beside a
// little for the picture itself, and for the pieces glyphs far larger than
// it are cut to, each copy may hold each glyph that reaches the picture at
// a place of its own, at far more bytes a point than SVG or PDF take.
// Glyphs piled on one place, or lying beside the picture, add nothing that
// shows, and nothing to the bound.
constexpr qint64 largestFileBase = 4 << 20;
constexpr qint64 bytesPerPoint = 64;
constexpr int copies = 16;

qint64 LargestFile(const QString &text, int height)
{
    const FontFace face(QStringLiteral("Arial"), QFont::Bold, false);
    const ShapedText shaped(text, face, std::numeric_limits<double>::infinity());
    const double scale = face.EmPixels(height) / FontFace::ReferenceSize;
    // The front copy's baseline; the others lie up to 15 pixels right of
    // it and 30 above.
    const QPointF baseline(10, 50 + face.Ascent() * scale);
    const QRectF picture(0, 0, PictureWidth, PictureHeight);
    std::map<std::tuple<double, double, double, double>, qint64> pointsAtPlace;
    for (const ShapedText::Glyph &glyph : shaped.Glyphs()) {
        const QRectF &b = glyph.bounds;
        const QRectF front(baseline + b.topLeft() * scale, b.size() * scale);
        if (!(front | front.translated(copies - 1, -2 * (copies - 1))).intersects(picture))
            continue;
        qint64 &points = pointsAtPlace[{b.left(), b.top(), b.right(), b.bottom()}];
        points = std::max<qint64>(points, glyph.outline.elementCount());
    }
    qint64 points = 0;
    for (const auto &[place, count] : pointsAtPlace)
        points += count;
    return largestFileBase + copies * bytesPerPoint * points;
}

// The pixels inked: every one not left transparent. The outlines' bounds
// would not do: pieces of glyphs beside the picture lie pressed onto its
// edges, where they add no ink.
QRect InkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

// Antialiasing may leave a pixel that one of them touches by a hair blank.
bool WithinAPixel(const QRect &a, const QRect &b)
{
    const auto speck = [](const QRect &r) { return r.width() <= 1 && r.height() <= 1; };
    if (a.isEmpty() || b.isEmpty())
        return (a.isEmpty() || speck(a)) && (b.isEmpty() || speck(b));
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

QString Show(const QRect &rect)
{
    return rect.isEmpty() ? QStringLiteral("nothing")
                          : QStringLiteral("%1,%2 %3x%4")
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height());
}

void CheckFile(const TMetafile &metafile, PictureFormat format, qint64 largestFile)
{
    const QString name = InfoOf(format).Name.toUpper();
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (!EncodeVectorPicture(file, metafile.DeviceSize(), format,
                             [&](QPainter &painter) { metafile.Play(painter); })) {
        std::fprintf(stderr, "the %s could not be written\n", qPrintable(name));
        std::abort();
    }
    if (file.size() > largestFile) {
        std::fprintf(stderr, "the %s holds %lld bytes, more than %lld\n", qPrintable(name),
                     file.size(), largestFile);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    StartOffscreenApplication((*argv)[0]);
    // Fonts are found once, here, so that the first input's time is its own.
    TMetafile metafile(PictureWidth, PictureHeight);
    DrawShadowText(metafile.Canvas(), QStringLiteral("sem píš"), 40, clMaroon);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ShadowInput input = ReadShadowInput(data, size);
    // Transparent behind the copies, so that whatever is inked shows.
    const ShadowFrame frame{QPoint(), QSize(PictureWidth, PictureHeight), clNone};

    TMetafile metafile(PictureWidth, PictureHeight);
    DrawShadowText(metafile.Canvas(), input.text, input.height, input.color, frame);
    TBitmap bitmap(PictureWidth, PictureHeight, 1, afPremultiplied);
    DrawShadowText(bitmap.Canvas(), input.text, input.height, input.color, frame);
    const QRect shown = InkOf(PlayedMetafile(metafile));
    const QRect painted = InkOf(bitmap.Image());
    if (!WithinAPixel(shown, painted)) {
        std::fprintf(stderr, "the metafile inks %s, the bitmap %s\n", qPrintable(Show(shown)),
                     qPrintable(Show(painted)));
        std::abort();
    }

    const qint64 largestFile = LargestFile(input.text, input.height);
    CheckFile(metafile, PictureFormat::Svg, largestFile);
    CheckFile(metafile, PictureFormat::Pdf, largestFile);
    return 0;
}
