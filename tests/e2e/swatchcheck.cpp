// SPDX-License-Identifier: MIT
#include "swatchcheck.h"

#include <QRect>

namespace {

QString At(QPoint point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

} // namespace

QString SwatchLinesUp(const QImage &image, const QColor &colour)
{
    const QRgb swatch = colour.rgb();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == swatch)
                bounds |= QRect(x, y, 1, 1);
    if (bounds.isEmpty())
        return QStringLiteral("no swatch of %1").arg(colour.name());
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x)
            if (image.pixel(x, y) != swatch)
                return QStringLiteral("the swatch of %1 is no rectangle: %2 is %3")
                    .arg(colour.name(), At({x, y}), QColor(image.pixel(x, y)).name());

    const QRect ring = bounds.adjusted(-1, -1, 1, 1);
    if (!image.rect().contains(ring))
        return QStringLiteral("the swatch of %1 reaches the edge of what was looked at")
            .arg(colour.name());
    const QRgb outline = image.pixel(ring.topLeft());
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            if (bounds.contains(x, y) || image.pixel(x, y) == outline)
                continue;
            return QStringLiteral("the outline around %1 is %2 at %3 but %4 at %5")
                .arg(colour.name(), QColor(outline).name(), At(ring.topLeft()),
                     QColor(image.pixel(x, y)).name(), At({x, y}));
        }
    }
    return {};
}
