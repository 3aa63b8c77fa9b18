// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// Where a compositor placed a window is found by what it shows: its picture
// area is white at start and framed on every side by one other colour, the
// window's face or its decoration's, which nothing else on the screen is.
QList<QRect> FramedWhiteAreas(const QImage &screen, QSize size);
