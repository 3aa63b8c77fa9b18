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
#include <span>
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

    // Says that TextOut(X, Y, S) follows at each of `places`, in this order,
    // in the current font and colour: the ink of copies that fall on
    // different places within a device pixel, as at a screen ratio such as
    // 1.25, is then worked out at once, on the cores that are free. What is
    // drawn is the same without it.
    void PrepareTextOut(std::span<const QPoint> places, const QString &S);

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

    // Where a copy of the text goes, in device pixels.
    struct Copy
    {
        double scale;
        QPointF cellOrigin;
        QPointF baselineStart;
        // How far past its start the text must be shaped, in reference
        // units, for the copy to show all the surface shows of it.
        double reach;
    };

    const FontFace &Face();
    // The bitmap's or the metafile's device pixels.
    QRectF Surface() const;
    Copy Locate(int X, int Y);
    // Keeps S shaped as far as the copy needs.
    void Shape(const QString &S, const Copy &copy);
    // The part of the surface the copy's character cells cover.
    QRectF CellsOf(const Copy &copy) const;
    // Where the copy's ink may lie, and the part of it on the surface.
    std::pair<QRectF, QRectF> InkOf(const Copy &copy) const;
    // A mask kept that serves the copy, and how far to move it; it may be
    // still unfilled, or being filled.
    std::optional<std::pair<InkMask *, QPoint>> ServingMask(const Copy &copy, const QRectF &needed);
    // Ends the filling of masks: waits for those a helper is filling, and
    // leaves out those no thread took, as well as those unwanted.
    void EndFilling(const std::function<bool(const InkMask &)> &unwanted = {});
    // A new mask for the copy, not yet filled, with glyphs that serve it,
    // while none is being filled.
    InkMask &NewMask(const Copy &copy, const QRectF &ink, const QRectF &needed);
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
    // The masks that copies about to be drawn need, being filled; let go of
    // before the masks or the outlines.
    std::optional<InkFilling> filling_;
    TMetafile *metafile_ = nullptr;
};
