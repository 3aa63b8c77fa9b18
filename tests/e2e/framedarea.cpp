// SPDX-License-Identifier: MIT
#include "framedarea.h"

namespace {

constexpr QRgb white = 0xFFFFFFFF;

bool AllOf(const QImage &image, const QRect &rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

bool Framed(const QImage &image, const QRect &area)
{
    const QRect ring = area.adjusted(-1, -1, 1, 1);
    if (!image.rect().contains(ring))
        return false;
    const QRgb frame = image.pixel(ring.topLeft());
    return frame != white && AllOf(image, QRect(ring.topLeft(), QSize(ring.width(), 1)), frame) &&
           AllOf(image, QRect(ring.bottomLeft(), QSize(ring.width(), 1)), frame) &&
           AllOf(image, QRect(ring.topLeft(), QSize(1, ring.height())), frame) &&
           AllOf(image, QRect(ring.topRight(), QSize(1, ring.height())), frame);
}

} // namespace

QList<QRect> FramedWhiteAreas(const QImage &screen, QSize size)
{
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    QList<QRect> found;
    // A white area's top left pixel is white with no white left of it or above it.
    for (int y = 1; y + size.height() < image.height(); ++y) {
        for (int x = 1; x + size.width() < image.width(); ++x) {
            if (image.pixel(x, y) != white || image.pixel(x - 1, y) == white ||
                image.pixel(x, y - 1) == white)
                continue;
            const QRect area(QPoint(x, y), size);
            if (Framed(image, area) && AllOf(image, area, white))
                found << area;
        }
    }
    return found;
}
