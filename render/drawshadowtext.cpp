// SPDX-License-Identifier: MIT
#include "drawshadowtext.h"

#include <array>

namespace {

constexpr int shadowCopies = 15;
constexpr int frontX = 10;
constexpr int frontY = 50;

void UseShadowFont(TCanvas &Canvas, int Height)
{
    Canvas.Font.SetHeight(Height);
    Canvas.Font.SetName(QStringLiteral("Arial"));
    Canvas.Font.SetStyle(fsBold);
}

} // namespace

void DrawShadowText(TCanvas &Canvas, const QString &Text, int Height, TColor FrontColor,
                    const ShadowFrame &Frame)
{
    const int x = frontX - Frame.Origin.x();
    const int y = frontY - Frame.Origin.y();
    // Each copy one pixel right of and two above the one before it.
    std::array<QPoint, shadowCopies> places;
    for (int i = 1; i <= shadowCopies; ++i)
        places[i - 1] = QPoint(x + i, y - 2 * i);
    UseShadowFont(Canvas, Height);
    Canvas.Font.SetColor(ShadowColor);
    // Their ink is worked out on the free cores while the frame is cleared.
    Canvas.PrepareTextOut(places, Text);

    Canvas.Pen.SetColor(Frame.Background);
    // Also makes the brush solid again after the clear one of the last run.
    Canvas.Brush.SetColor(Frame.Background);
    Canvas.Rectangle(0, 0, Frame.Size.width(), Frame.Size.height());

    // Each copy changes only the pixels of its glyphs.
    Canvas.Brush.SetStyle(bsClear);
    for (const QPoint place : places)
        Canvas.TextOut(place.x(), place.y(), Text);

    Canvas.Font.SetColor(FrontColor);
    Canvas.TextOut(x, y, Text);
}

QRectF ShadowInkBounds(TCanvas &Canvas, const QString &Text, int Height)
{
    UseShadowFont(Canvas, Height);
    const QRectF front = Canvas.TextInkBounds(frontX, frontY, Text);
    if (front.isNull())
        return {};
    // The copies are the front one moved: the band reaches from it to the last.
    return front | front.translated(shadowCopies, -2 * shadowCopies);
}
