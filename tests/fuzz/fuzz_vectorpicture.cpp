// SPDX-License-Identifier: MIT
// The drawing on a metafile for any text, any 32-bit height and any colour,
// read as ReadShadowInput reads them. Its SVG and its PDF must stay below a
// bound whatever the text and height, and what a viewer shows of it must
// ink the same box as the bitmap's drawing of the same picture, to within a
// pixel on each side. libFuzzer's per-input timeout catches any input that
// is slow.

#include "drawshadowtext.h"
#include "pictureencoding.h"
#include "playedmetafile.h"
#include "shadowinput.h"
#include "tbitmap.h"
#include "tmetafile.h"

#include <QBuffer>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A file grows with what the picture shows, not with the text: a little
// for the picture itself, and for each pixel inked far more than any
// letter needs. Tiny letters filling the picture ink a pixel or two each
// and take about 2 KB of outline apiece.
constexpr qint64 largestFileBase = 4 << 20;
constexpr qint64 largestFilePerInkedPixel = 4 << 10;

// The pixels inked: every one not left transparent, how many and within
// what box. The outlines' bounds would not do: pieces of glyphs beside the
// picture lie pressed onto its edges, where they add no ink.
struct Ink
{
    QRect box;
    qint64 pixels = 0;
};

Ink InkOf(const QImage &image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                ink.box |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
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

void CheckFile(const TMetafile &metafile, PictureFormat format, qint64 inkedPixels)
{
    const QString name = InfoOf(format).Name.toUpper();
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (!EncodeVectorPicture(file, metafile.DeviceSize(), format,
                             [&](QPainter &painter) { metafile.Play(painter); })) {
        std::fprintf(stderr, "the %s could not be written\n", qPrintable(name));
        std::abort();
    }
    const qint64 largestFile = largestFileBase + largestFilePerInkedPixel * inkedPixels;
    if (file.size() > largestFile) {
        std::fprintf(stderr, "the %s holds %lld bytes, more than %lld for %lld pixels inked\n",
                     qPrintable(name), file.size(), largestFile, inkedPixels);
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
    const Ink shown = InkOf(PlayedMetafile(metafile));
    const QRect painted = InkOf(bitmap.Image()).box;
    if (!WithinAPixel(shown.box, painted)) {
        std::fprintf(stderr, "the metafile inks %s, the bitmap %s\n", qPrintable(Show(shown.box)),
                     qPrintable(Show(painted)));
        std::abort();
    }

    CheckFile(metafile, PictureFormat::Svg, shown.pixels);
    CheckFile(metafile, PictureFormat::Pdf, shown.pixels);
    return 0;
}
