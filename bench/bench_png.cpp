// SPDX-License-Identifier: MIT
// How long encoding one picture as PNG takes, and how large the file is, for
// each way of encoding it, against Qt's PNG writer at its defaults (libpng,
// adaptive row filters, zlib level 6): what a picture of a batch spends most
// of its time on. Every candidate's file is decoded again and must hold the
// same pixels.
#include "comparison.h"
#include "pictureencoding.h"
#include "pngencoding.h"
#include "shadowpicture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Encoder = std::function<QByteArray(const QImage &)>;

struct Candidate
{
    const char *name;
    Encoder encode;
};

// Qt maps a PNG quality q to zlib level (100 - q) * 9 / 91; it never sets
// libpng's row filters, which stay adaptive.
Encoder QtWriter(int quality)
{
    return [quality](const QImage &image) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (quality >= 0)
            writer.setQuality(quality);
        if (!writer.write(image.hasAlphaChannel() ? image.convertedTo(QImage::Format_ARGB32)
                                                  : image))
            std::abort();
        return buffer.data();
    };
}

// Our encoder, unfiltered, at another of libdeflate's levels.
Encoder Libdeflate(int level)
{
    return [level](const QImage &image) { return EncodePng(image, level); };
}

void AppendTo(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<char *>(data), qsizetype(length));
}

// libpng itself, which Qt already brings, with the filters and level chosen;
// it reads Qt's 32-bit pixels as they are.
Encoder Libpng(int filters, int level)
{
    return [=](const QImage &source) {
        const QImage image =
            source.hasAlphaChannel() ? source.convertedTo(QImage::Format_ARGB32) : source;
        QByteArray bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)))
            std::abort();
        png_set_write_fn(png, &bytes, AppendTo, nullptr);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
        png_set_compression_level(png, level);
        png_set_IHDR(png, info, image.width(), image.height(), 8,
                     image.hasAlphaChannel() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_set_pHYs(png, info, image.dotsPerMeterX(), image.dotsPerMeterY(), PNG_RESOLUTION_METER);
        png_write_info(png, info);
        png_set_bgr(png);
        if (!image.hasAlphaChannel())
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        std::vector<png_bytep> rows(image.height());
        for (int y = 0; y < image.height(); ++y)
            rows[y] = const_cast<png_bytep>(image.constScanLine(y));
        png_write_image(png, rows.data());
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return bytes;
    };
}

Encoder Chosen()
{
    return [](const QImage &image) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!EncodeRasterPicture(buffer, image, PictureFormat::Png))
            std::abort();
        return buffer.data();
    };
}

std::vector<Candidate> Candidates()
{
    std::vector<Candidate> candidates{{"Qt, default (level 6)", QtWriter(-1)}};
    // The highest quality that gives each level.
    static const char *const qtNames[] = {"Qt, quality 89 (level 1)", "Qt, quality 79 (level 2)",
                                          "Qt, quality 69 (level 3)", "Qt, quality 59 (level 4)",
                                          "Qt, quality 49 (level 5)"};
    for (int level = 1; level <= 5; ++level)
        candidates.push_back({qtNames[level - 1], QtWriter(100 - (level * 91 + 8) / 9)});
    static const char *const deflateNames[] = {
        "libdeflate, no filter, 1", "libdeflate, no filter, 2", "libdeflate, no filter, 3",
        "libdeflate, no filter, 4", "libdeflate, no filter, 5", "libdeflate, no filter, 6"};
    for (int level = 1; level <= 6; ++level)
        candidates.push_back({deflateNames[level - 1], Libdeflate(level)});
    candidates.push_back({"libpng, no filter, level 3", Libpng(PNG_FILTER_NONE, 3)});
    candidates.push_back({"libpng, no filter, level 4", Libpng(PNG_FILTER_NONE, 4)});
    candidates.push_back({"libpng, no filter, level 1", Libpng(PNG_FILTER_NONE, 1)});
    candidates.push_back({"libpng, no filter, level 6", Libpng(PNG_FILTER_NONE, 6)});
    candidates.push_back({"libpng, adaptive, level 3", Libpng(PNG_ALL_FILTERS, 3)});
    candidates.push_back({"EncodeRasterPicture", Chosen()});
    return candidates;
}

struct Picture
{
    const char *name;
    ShadowPicture picture;
};

} // namespace

int main(int argc, char *argv[])
{
    // Fonts are all it needs, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    ShadowPicture transparent{QStringLiteral("sem píš 1"), 40, clMaroon, 1};
    transparent.Background = clNone;
    ShadowPicture longText{QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy nad vodou"), 40,
                           clMaroon, 1};
    longText.Fit = true;
    const Picture pictures[] = {
        {"\"sem píš 1\" at 40", {QStringLiteral("sem píš 1"), 40, clMaroon, 1}},
        {"\"sem píš\" at 90", {QStringLiteral("sem píš"), 90, clMaroon, 1}},
        {"a long text at 40, fitted", longText},
        {"\"sem píš 1\" at 40, transparent", transparent},
        {"\"sem píš 1\" at 40, scale 2", {QStringLiteral("sem píš 1"), 40, clMaroon, 2}},
    };
    const std::vector<Candidate> candidates = Candidates();

    for (const Picture &picture : pictures) {
        const QImage image = RenderShadowPicture(picture.picture);
        const QImage expected = QImage::fromData(candidates.front().encode(image));
        const qsizetype baseSize = candidates.front().encode(image).size();
        std::printf("%s, %dx%d, against Qt's default:\n", picture.name, image.width(),
                    image.height());
        for (const Candidate &candidate : candidates) {
            const QByteArray bytes = candidate.encode(image);
            const QImage decoded = QImage::fromData(bytes);
            if (decoded.format() != expected.format() || decoded != expected) {
                std::printf("  %-28s decodes to other pixels\n", candidate.name);
                continue;
            }
            const Medians m = Compare({nullptr, [&] { candidate.encode(image); }},
                                      {nullptr, [&] { candidates.front().encode(image); }});
            std::printf("  %-28s time %.2fx  size %.2fx  [%6.0f us vs %6.0f us; %7lld vs %7lld "
                        "bytes]\n",
                        candidate.name, m.a / m.b, double(bytes.size()) / double(baseSize), m.a,
                        m.b, static_cast<long long>(bytes.size()),
                        static_cast<long long>(baseSize));
            std::fflush(stdout);
        }
    }
    return 0;
}
