// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// libdeflate's fastest level, the one both programs write at: for these
// pictures (large plain areas, a few colours) its unfiltered rows make files
// smaller than libpng's adaptive filters at zlib's level 6 in about a
// quarter of the time, and in half the time zlib takes at any level that
// makes files as small.
inline constexpr int PngCompressionLevel = 1;

// A picture as a PNG file: 8-bit RGB when it is opaque, RGBA with the alpha
// unpremultiplied when it has an alpha channel, rows unfiltered, compressed
// by libdeflate at level (1 to 12), its resolution kept, and no chunk that
// changes how a reader shows it. Empty when it could not be encoded.
QByteArray EncodePng(const QImage &image, int level = PngCompressionLevel);
