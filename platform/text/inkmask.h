// SPDX-License-Identifier: MIT
#pragma once

#include "shapedtext.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <optional>

// The coverage of a shaped text's glyphs over part of a bitmap. Copies of the
// text a whole number of device pixels apart share it, so however many copies
// are drawn, the outlines are filled only once.
class InkMask
{
public:
    // The mask for the text with its cell at cellOrigin and its baseline at
    // baselineStart, in device pixels, covering at least `needed` of its ink.
    InkMask(const ShapedText &text, double scale, QPointF cellOrigin, QPointF baselineStart,
            const QRectF &ink, const QRectF &needed);

    // How far to move the mask for a copy with its cell at cellOrigin, if
    // the mask serves that copy.
    std::optional<QPoint> ShiftFor(double scale, QPointF cellOrigin, const QRectF &needed) const;

    void Draw(QPainter &painter, QPoint shift, const QColor &color);

private:
    void Tint(const QColor &color);

    double scale_;
    QPointF cellOrigin_;
    QRect region_;
    // Alpha only; the copies are drawn from it tinted.
    QImage coverage_;
    QImage tinted_;
    QColor tint_;
};
