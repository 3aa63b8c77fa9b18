// SPDX-License-Identifier: MIT
#include "picturecomparison.h"

#include <algorithm>
#include <cstdlib>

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

QRect OtherThan(const QImage &image, QRgb colour)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

namespace {

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance &&
           std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Whether every pixel within reach of (x, y) has its colour.
bool Uniform(const QImage &image, int x, int y, int reach)
{
    const QRgb centre = image.pixel(x, y);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixel(p) != centre)
                return false;
        }
    }
    return true;
}

} // namespace

EdgeDifferences CompareAlongEdges(const QImage &expected, const QImage &actual, int tolerance,
                                  int reach)
{
    EdgeDifferences found;
    if (expected.size() != actual.size()) {
        found.differing = found.offEdges = qsizetype{expected.width()} * expected.height();
        return found;
    }
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage got = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const bool edge = !Uniform(want, x, y, reach);
            found.edgePixels += edge;
            if (Near(want.pixel(x, y), got.pixel(x, y), tolerance))
                continue;
            ++found.differing;
            found.offEdges += !edge;
        }
    }
    return found;
}
