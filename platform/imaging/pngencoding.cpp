// SPDX-License-Identifier: MIT
#include "pngencoding.h"

#include <libdeflate.h>

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Rows converted to PNG's layout at a time: a few, so that the conversion
// holds little beside the picture and its encoded rows.
constexpr int stripRows = 64;

// A chunk's length field holds 31 bits.
constexpr size_t longestChunk = 0x7fffffff;

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t signatureLength = sizeof signature - 1;

struct CompressorFree
{
    void operator()(libdeflate_compressor *compressor) const
    {
        libdeflate_free_compressor(compressor);
    }
};

void PutBigEndian(char *at, quint32 value)
{
    qToBigEndian(value, at);
}

// A chunk whose data is already in place after the room for its length and
// type: fills those in, and the CRC after the data. Returns the chunk's end.
char *CloseChunk(char *chunk, const char type[4], size_t length)
{
    PutBigEndian(chunk, quint32(length));
    std::memcpy(chunk + 4, type, 4);
    const quint32 crc = libdeflate_crc32(0, chunk + 4, 4 + length);
    PutBigEndian(chunk + 8 + length, crc);
    return chunk + 12 + length;
}

char *PutChunk(char *chunk, const char type[4], const char *data, size_t length)
{
    std::memcpy(chunk + 8, data, length);
    return CloseChunk(chunk, type, length);
}

// Each row behind its filter byte (none), its pixels as PNG lays them out.
bool PutRows(const QImage &image, QImage::Format layout, size_t rowLength, unsigned char *rows)
{
    for (int top = 0; top < image.height(); top += stripRows) {
        const int count = std::min(stripRows, image.height() - top);
        const QImage strip = QImage(image.constScanLine(top), image.width(), count,
                                    image.bytesPerLine(), image.format())
                                 .convertedTo(layout);
        if (strip.isNull())
            return false;
        for (int y = 0; y < count; ++y) {
            unsigned char *row = rows + size_t(top + y) * (1 + rowLength);
            row[0] = 0;
            std::memcpy(row + 1, strip.constScanLine(y), rowLength);
        }
    }
    return true;
}

} // namespace

QByteArray EncodePng(const QImage &picture, int level)
{
    if (picture.isNull())
        return {};
    const bool alpha = picture.hasAlphaChannel();
    // Read in strips, a picture of colour indexes needs its table with it.
    const QImage image =
        picture.colorCount() == 0
            ? picture
            : picture.convertedTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const size_t rowLength = size_t(image.width()) * (alpha ? 4 : 3);
    const size_t rowsLength = size_t(image.height()) * (1 + rowLength);
    const std::unique_ptr<unsigned char[]> rows(new (std::nothrow) unsigned char[rowsLength]);
    if (!rows || !PutRows(image, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888, rowLength,
                          rows.get()))
        return {};

    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(level));
    if (!compressor)
        return {};
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rowsLength);
    // As Qt's own writer keeps it, so that a reader sizes the picture alike.
    const bool resolution = image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0;
    // Signature, IHDR, pHYs, IDAT around the compressed rows, IEND.
    const size_t before = signatureLength + (12 + 13) + (resolution ? 12 + 9 : 0) + 8;
    const size_t fileBound = before + bound + 4 + 12;
    const std::unique_ptr<char[]> file(new (std::nothrow) char[fileBound]);
    if (!file)
        return {};
    const size_t compressed = libdeflate_zlib_compress(compressor.get(), rows.get(), rowsLength,
                                                       file.get() + before, bound);
    if (compressed == 0 || compressed > longestChunk)
        return {};

    char *at = file.get();
    std::memcpy(at, signature, signatureLength);
    at += signatureLength;
    char header[13];
    PutBigEndian(header, quint32(image.width()));
    PutBigEndian(header + 4, quint32(image.height()));
    header[8] = 8;               // bits a channel
    header[9] = alpha ? 6 : 2;   // RGBA or RGB
    header[10] = header[11] = 0; // deflate, adaptive filtering's method
    header[12] = 0;              // not interlaced
    at = PutChunk(at, "IHDR", header, sizeof header);
    if (resolution) {
        char dots[9];
        PutBigEndian(dots, quint32(image.dotsPerMeterX()));
        PutBigEndian(dots + 4, quint32(image.dotsPerMeterY()));
        dots[8] = 1; // a metre
        at = PutChunk(at, "pHYs", dots, sizeof dots);
    }
    at = CloseChunk(at, "IDAT", compressed);
    at = CloseChunk(at, "IEND", 0);
    return QByteArray(file.get(), at - file.get());
}
