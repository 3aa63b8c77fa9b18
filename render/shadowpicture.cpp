// SPDX-License-Identifier: MIT
#include "shadowpicture.h"

#include "drawshadowtext.h"
#include "picturefile.h"
#include "tbitmap.h"

#include <QImageWriter>

QImage RenderShadowPicture(const ShadowPicture &picture)
{
    TBitmap bitmap(PictureWidth, PictureHeight, picture.Scale);
    DrawShadowText(bitmap.Canvas(), picture.Text, picture.Height, picture.FrontColor);
    return bitmap.Image();
}

std::optional<QString> WriteShadowPicture(const ShadowPicture &picture, PictureFormat format,
                                          const QString &path)
{
    const QImage image = RenderShadowPicture(picture);
    return WritePictureFile(path, [&](QIODevice &device) {
        QImageWriter writer(&device, InfoOf(format).Name.toLatin1());
        return writer.write(image);
    });
}
