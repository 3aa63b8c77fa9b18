// SPDX-License-Identifier: MIT
#include "drawshadowtext.h"

namespace {

constexpr int shadowCopies = 15;
constexpr int frontX = 10;
constexpr int frontY = 50;

} // namespace

void DrawShadowText(TCanvas &Canvas, const QString &Text, int Height, TColor FrontColor)
{
    Canvas.Pen.SetColor(clWhite);
    // Also makes the brush solid again after the clear one of the last run.
    Canvas.Brush.SetColor(clWhite);
    Canvas.Rectangle(0, 0, PictureWidth, PictureHeight);

    // Each copy changes only the pixels of its glyphs.
    Canvas.Brush.SetStyle(bsClear);
    Canvas.Font.SetHeight(Height);
    Canvas.Font.SetName(QStringLiteral("Arial"));
    Canvas.Font.SetStyle(fsBold);
    Canvas.Font.SetColor(ShadowColor);
    // Each copy one pixel right of and two above the one before it.
    for (int i = 1; i <= shadowCopies; ++i)
        Canvas.TextOut(frontX + i, frontY - 2 * i, Text);

    Canvas.Font.SetColor(FrontColor);
    Canvas.TextOut(frontX, frontY, Text);
}
