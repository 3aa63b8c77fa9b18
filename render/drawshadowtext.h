// SPDX-License-Identifier: MIT
#pragma once

#include "tcanvas.h"
#include "tcolor.h"

#include <QString>

inline constexpr TColor ShadowColor = clSilver;
// The picture area's size in pixels: what each run clears.
inline constexpr int PictureWidth = 497;
inline constexpr int PictureHeight = 273;

// Repaints the picture area: white, then fifteen silver copies of the text in
// a band that rises to the upper right, then the text itself in front.
// Every setting of the canvas that the picture depends on is set here, so
// the picture depends on nothing but the arguments.
void DrawShadowText(TCanvas &Canvas, const QString &Text, int Height, TColor FrontColor);
