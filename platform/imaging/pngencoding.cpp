// SPDX-License-Identifier: MIT
#include "pngencoding.h"

#include <spng.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>

namespace {

// Unfiltered rows at zlib level 4, the first level that searches for longer
// matches: for these pictures (large plain areas, a few colours) it writes
// files smaller than libpng's adaptive filters at level 6 in well under half
// the time, where the faster levels write larger files than those.
constexpr int compressionLevel = 4;

struct ContextFree
{
    void operator()(spng_ctx *context) const { spng_ctx_free(context); }
};

struct BufferFree
{
    void operator()(void *buffer) const { std::free(buffer); }
};

} // namespace

QByteArray EncodePng(const QImage &image)
{
    const bool alpha = image.hasAlphaChannel();
    // The bytes of a row as PNG lays them out.
    const QImage pixels =
        image.convertedTo(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull())
        return {};
    const std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context)
        return {};
    spng_ctx *const png = context.get();
    spng_ihdr header{};
    header.width = uint32_t(pixels.width());
    header.height = uint32_t(pixels.height());
    header.bit_depth = 8;
    header.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    // In memory: a failure halfway leaves nothing written.
    if (spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1) ||
        spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING) ||
        spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, compressionLevel) ||
        spng_set_option(png, SPNG_IMG_COMPRESSION_STRATEGY, Z_DEFAULT_STRATEGY) ||
        spng_set_ihdr(png, &header))
        return {};
    // As Qt's own writer keeps it, so that a reader sizes the picture alike.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        spng_phys resolution{uint32_t(image.dotsPerMeterX()), uint32_t(image.dotsPerMeterY()), 1};
        if (spng_set_phys(png, &resolution))
            return {};
    }
    // Row by row, straight from the image: its rows are padded to four bytes,
    // which a whole-image encode would take for pixels.
    if (spng_encode_image(png, nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
        return {};
    const size_t rowLength = size_t(pixels.width()) * (alpha ? 4 : 3);
    // The last row ends the image, and the file with it.
    for (int y = 0; y < pixels.height(); ++y) {
        const int ended = y == pixels.height() - 1 ? SPNG_EOI : 0;
        if (spng_encode_row(png, pixels.constScanLine(y), rowLength) != ended)
            return {};
    }
    size_t length = 0;
    int error = 0;
    const std::unique_ptr<void, BufferFree> file(spng_get_png_buffer(png, &length, &error));
    if (!file || error)
        return {};
    return QByteArray(static_cast<const char *>(file.get()), qsizetype(length));
}
