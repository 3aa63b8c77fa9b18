// SPDX-License-Identifier: MIT
#include "drawshadowtext.h"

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
    Canvas.Pen.SetColor(Frame.Background);
    // Also makes the brush solid again after the clear one of the last run.
    Canvas.Brush.SetColor(Frame.Background);
    Canvas.Rectangle(0, 0, Frame.Size.width(), Frame.Size.height());

    // Each copy changes only the pixels of its glyphs.
    Canvas.Brush.SetStyle(bsClear);
    UseShadowFont(Canvas, Height);
    Canvas.Font.SetColor(ShadowColor);
    const int x = frontX - Frame.Origin.x();
    const int y = frontY - Frame.Origin.y();
    // Each copy one pixel right of and two above the one before it.
    for (int i = 1; i <= shadowCopies; ++i)
        Canvas.TextOut(x + i, y - 2 * i, Text);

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
