// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

// Places in the client area, from the stored layout: where the test clicks
// and which part of a screenshot is the picture.
inline const QRect pictureArea(8, 72, 497, 273);
inline const QPoint buttonCentre(368 + 73 / 2, 32 + 25 / 2);
inline const QPoint insideTextBox(8 + 100, 32 + 8);
// Right of the texts the boxes start with, so a click puts the cursor at their end.
inline const QPoint endOfTextBox(8 + 220, 32 + 8);
inline const QPoint endOfSizeBox(256 + 28, 32 + 8);
inline const QRect colourBox(320, 32, 33, 22);
// The arrows are a column at the size box's right edge, up above down.
inline const QPoint upArrow(256 + 49 - 7, 32 + 5);
inline const QPoint downArrow(256 + 49 - 7, 32 + 16);
