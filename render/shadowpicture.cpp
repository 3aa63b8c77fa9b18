// SPDX-License-Identifier: MIT
#include "shadowpicture.h"

#include "pictureencoding.h"
#include "picturefile.h"
#include "tbitmap.h"
#include "tmetafile.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QImage Render(const ShadowPicture &picture, const ShadowFrame &frame)
{
    TBitmap bitmap(frame.Size.width(), frame.Size.height(), picture.Scale,
                   picture.Background == clNone ? afPremultiplied : afIgnored);
    DrawShadowText(bitmap.Canvas(), picture.Text, picture.Height, picture.FrontColor, frame);
    return bitmap.Image();
}

QString SizeText(double width, double height)
{
    return QStringLiteral("%1x%2").arg(width, 0, 'f', 0).arg(height, 0, 'f', 0);
}

} // namespace

QSize DeviceSize(QSize size, double scale)
{
    return QSize(qRound(size.width() * scale), qRound(size.height() * scale));
}

std::variant<ShadowFrame, QString> FrameOf(const ShadowPicture &picture)
{
    ShadowFrame frame{QPoint(), picture.Size, picture.Background};
    if (!picture.Fit)
        return frame;
    // Measured on a canvas of its own, as the picture's canvas would draw.
    TMetafile measure(1, 1);
    const QRectF ink = ShadowInkBounds(measure.Canvas(), picture.Text, picture.Height);
    if (ink.isNull()) {
        frame.Size = QSize(PictureWidth, PictureHeight);
        return frame;
    }
    // The whole pixels the ink touches, and the margin around them; far
    // beyond what an int holds at the largest heights.
    const double left = std::floor(ink.left()) - FitMargin;
    const double top = std::floor(ink.top()) - FitMargin;
    const double width = std::ceil(ink.right()) + FitMargin - left;
    const double height = std::ceil(ink.bottom()) + FitMargin - top;
    const double deviceWidth = std::round(width * picture.Scale);
    const double deviceHeight = std::round(height * picture.Scale);
    if (std::max(deviceWidth, deviceHeight) > LargestPictureSide)
        return QStringLiteral("the fitted picture would be %1 pixels, more than %2 on a side")
            .arg(SizeText(deviceWidth, deviceHeight))
            .arg(LargestPictureSide);
    frame.Origin = QPoint(int(left), int(top));
    frame.Size = QSize(int(width), int(height));
    return frame;
}

QImage RenderShadowPicture(const ShadowPicture &picture)
{
    const auto frame = FrameOf(picture);
    if (const auto *shown = std::get_if<ShadowFrame>(&frame))
        return Render(picture, *shown);
    return {};
}

std::variant<QByteArray, QString> EncodeShadowPicture(const ShadowPicture &picture,
                                                      PictureFormat format)
{
    const auto framed = FrameOf(picture);
    if (const auto *problem = std::get_if<QString>(&framed))
        return *problem;
    const ShadowFrame &frame = std::get<ShadowFrame>(framed);
    const PictureFormatInfo &info = InfoOf(format);
    const QSize size = DeviceSize(frame.Size, picture.Scale);
    if (picture.Background == clNone && !info.HoldsTransparency)
        return QStringLiteral("%1 cannot hold transparency").arg(info.Name.toUpper());
    if (std::max(size.width(), size.height()) > info.LargestSide)
        return QStringLiteral("%1 holds at most %2 pixels on a side, and the picture is %3")
            .arg(info.Name.toUpper())
            .arg(info.LargestSide)
            .arg(SizeText(size.width(), size.height()));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool encoded = false;
    if (info.Vector) {
        TMetafile metafile(frame.Size.width(), frame.Size.height(), picture.Scale);
        DrawShadowText(metafile.Canvas(), picture.Text, picture.Height, picture.FrontColor, frame);
        encoded = EncodeVectorPicture(buffer, metafile.DeviceSize(), format,
                                      [&](QPainter &painter) { metafile.Play(painter); });
    } else {
        encoded = EncodeRasterPicture(buffer, Render(picture, frame), format);
    }
    if (!encoded)
        return QStringLiteral("the picture could not be encoded");
    return buffer.data();
}

std::optional<QString> WriteShadowPicture(const ShadowPicture &picture, PictureFormat format,
                                          const QString &path)
{
    const auto encoded = EncodeShadowPicture(picture, format);
    if (const auto *problem = std::get_if<QString>(&encoded))
        return *problem;
    return WritePictureFile(path, std::get<QByteArray>(encoded));
}
