// SPDX-License-Identifier: MIT
#include "drawnpicture.h"

#include "picturecomparison.h"

#include <cstdlib>

namespace {

bool IsFrontRed(QRgb pixel)
{
    return qRed(pixel) >= 0xF0 && qGreen(pixel) <= 0x10 && qBlue(pixel) <= 0x10;
}

bool IsSilver(QRgb pixel)
{
    const auto near = [](int channel) { return std::abs(channel - 0xC0) <= 4; };
    return near(qRed(pixel)) && near(qGreen(pixel)) && near(qBlue(pixel));
}

} // namespace

Layout Measure(const QImage &picture)
{
    Layout layout;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (IsFrontRed(pixel))
                layout.front |= QRect(x, y, 1, 1);
            else if (IsSilver(pixel))
                layout.band |= QRect(x, y, 1, 1);
        }
    }
    return layout;
}

bool IsWhite(const QByteArray &png)
{
    QImage picture;
    if (!picture.loadFromData(png, "PNG"))
        return false;
    return AllWhite(picture);
}
