// SPDX-License-Identifier: MIT
#include "picturecomparison.h"

#include <algorithm>

qsizetype DifferingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::max<qsizetype>(qsizetype{a.width()} * a.height(),
                                   qsizetype{b.width()} * b.height());
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            count += ((l[x] ^ r[x]) & 0xFFFFFF) != 0;
    }
    return count;
}

bool Same(const QImage &a, const QImage &b)
{
    return DifferingPixels(a, b) == 0;
}

bool AllWhite(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if ((pixels.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return false;
        }
    }
    return true;
}
