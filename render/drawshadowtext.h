// SPDX-License-Identifier: MIT
#pragma once

#include "tcanvas.h"
#include "tcolor.h"

#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

inline constexpr TColor ShadowColor = clSilver;
// The picture area's size in pixels: what each run clears.
inline constexpr int PictureWidth = 497;
inline constexpr int PictureHeight = 273;

// What a picture shows of the drawing and what lies behind the copies. The
// defaults are the picture area's: the copies at their places on its white
// 497 × 273 pixels.
struct ShadowFrame
{
    // The point of the drawing at the picture's top left corner: every copy
    // stands this much further left and up than at its usual place.
    QPoint Origin;
    // What is cleared, from the top left corner.
    QSize Size = QSize(PictureWidth, PictureHeight);
    // What it is cleared to; clNone leaves it transparent.
    TColor Background = clWhite;
};

// Repaints the picture: the frame cleared to its background, then fifteen
// silver copies of the text in a band that rises to the upper right, then the
// text itself in front.
// Every setting of the canvas that the picture depends on is set here, so
// the picture depends on nothing but the arguments and, for a system colour
// as FrontColor, the palette's colour for it when the picture is drawn.
void DrawShadowText(TCanvas &Canvas, const QString &Text, int Height, TColor FrontColor,
                    const ShadowFrame &Frame = {});

// The smallest rectangle that holds the whole of every copy DrawShadowText
// draws at its usual place, in pixels, whatever a picture shows of them;
// empty for a text without ink. Measured with the canvas's font, which it
// sets as DrawShadowText does.
QRectF ShadowInkBounds(TCanvas &Canvas, const QString &Text, int Height);
