// SPDX-License-Identifier: MIT
#pragma once

#include "fontface.h"
#include "inkmask.h"
#include "shapedtext.h"
#include "tbrush.h"
#include "tfont.h"
#include "tpen.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TMetafile;

// Draws on a bitmap, or records the drawing in a metafile, which keeps it as
// outlines rather than pixels; what draws on a canvas need not know which.
// Coordinates are the surface's logical pixels, origin at the top left, y
// downwards; the pen, brush and font keep their settings from one use to the
// next.
class TCanvas
{
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Covers x from X1 to X2 - 1 and y from Y1 to Y2 - 1: the outermost pixels
    // in the pen's colour, the inside with the brush unless it is clear.
    void Rectangle(int X1, int Y1, int X2, int Y2);

    // Draws S on one line in the current font, the top left corner of its
    // first character cell at (X, Y); a solid brush fills the cells behind
    // it first. Whatever falls outside the bitmap is cut off.
    void TextOut(int X, int Y, const QString &S);

    // The smallest rectangle that holds the outlines TextOut(X, Y, S) would
    // fill, in logical pixels, the whole of S whatever the surface shows of
    // it; empty when S has no ink.
    QRectF TextInkBounds(int X, int Y, const QString &S);

private:
    friend class TBitmap;
    friend class TMetafile;
    TCanvas(QImage &image, double pixelRatio, std::function<void()> changed);
    // A metafile's canvas, which has no bitmap: every drawing call is
    // recorded before it could reach one.
    TCanvas(TMetafile &metafile, double pixelRatio);

    const FontFace &Face();
    // Lets go of the masks and lines of the last text drawn, for another.
    void ForgetInk();
    // What Rectangle and TextOut do on a metafile (tmetafile.cpp).
    void RecordRectangle(const QRect &outer, const QRect &inside, int penWidth);
    void RecordTextOut(int X, int Y, const QString &S);

    QImage &image_;
    double pixelRatio_;
    std::function<void()> changed_;
    std::optional<FontFace> face_;
    // The last text drawn, kept for the copies of it that usually follow.
    std::optional<ShapedText> shaped_;
    // The masks of the last text, one for each place a copy can take within
    // a device pixel: at a screen ratio such as 1.25 the copies, a logical
    // pixel apart, fall on a few such places in turn.
    std::vector<InkMask> inks_;
    // Its outlines, from which the masks are filled.
    std::optional<PlacedGlyphs> placed_;
    TMetafile *metafile_ = nullptr;
};
