// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// A picture as a PNG file: 8-bit RGB when it is opaque, RGBA with the alpha
// unpremultiplied when it has an alpha channel, its resolution kept, and no
// chunk that changes how a reader shows it. Empty when it could not be
// encoded.
QByteArray EncodePng(const QImage &image);
