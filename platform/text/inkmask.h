// SPDX-License-Identifier: MIT
#pragma once

#include "outlinecoverage.h"
#include "shapedtext.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>
#include <optional>
#include <vector>

// A shaped text's outlines scaled, placed with its baseline `ascent` below
// its cell's origin and cut near a surface, for a copy with its cell at
// cellOrigin, in device pixels, and followed into lines: the masks of copies
// a fraction of a pixel apart are filled from the same lines, moved. They
// lie in the cell's own units, so that copies moved by whole pixels, or by
// the quarters a ratio such as 1.25 gives, are moved exactly.
class PlacedGlyphs
{
public:
    PlacedGlyphs(const ShapedText &text, double scale, double ascent, QPointF cellOrigin,
                 const QRectF &surface);

    // Whether the lines serve a copy at this scale with its cell at
    // cellOrigin, for a mask over `region`: moved with the copy, what was
    // cut away must still lie beside the region.
    bool Serves(double scale, QPointF cellOrigin, const QRect &region) const;

private:
    friend class InkMask;

    double scale_;
    QPointF cellOrigin_;
    // Outlines beyond it, for the copy at cellOrigin_, are pressed onto its
    // edges.
    QRectF kept_;
    FlatOutlines lines_;
};

// The coverage of a shaped text's glyphs over part of a bitmap. Copies of the
// text a whole number of device pixels apart share it, so however many copies
// are drawn, the outlines are filled only once.
class InkMask
{
public:
    // The part of the bitmap a mask covers for a copy whose ink, in device
    // pixels, lies in `ink` and is `needed` there.
    static QRect RegionFor(const QRectF &ink, const QRectF &needed);

    // The mask over `region` for the copy at this scale with its cell at
    // cellOrigin and its baseline at baselineStart, in device pixels, still
    // empty.
    InkMask(double scale, QPointF cellOrigin, QPointF baselineStart, const QRect &region);

    // Fills the mask from glyphs that serve it, tinted with `color`.
    void Fill(const PlacedGlyphs &glyphs, const QColor &color);
    bool Filled() const { return filled_; }

    // How far to move the mask for a copy with its cell at cellOrigin, if
    // the mask serves that copy.
    std::optional<QPoint> ShiftFor(double scale, QPointF cellOrigin, const QRectF &needed) const;

    void Draw(QPainter &painter, QPoint shift, const QColor &color);

private:
    void Tint(const QColor &color);

    double scale_;
    QPointF cellOrigin_;
    QPointF baselineStart_;
    QRect region_;
    // Alpha only; the copies are drawn from it tinted.
    QImage coverage_;
    QImage tinted_;
    QColor tint_;
    bool filled_ = false;
};

// Masks filled on the cores that are free while the copies that need them are
// drawn: each is filled and tinted by whichever thread takes it first.
class InkFilling
{
public:
    // Starts helpers on the masks, which the glyphs serve.
    InkFilling(std::vector<InkMask *> masks, const PlacedGlyphs &glyphs, const QColor &color);
    // Returns once no helper holds a mask; those no thread took stay
    // unfilled.
    ~InkFilling();
    InkFilling(const InkFilling &) = delete;
    InkFilling &operator=(const InkFilling &) = delete;

    // Returns once the mask is filled, if it is one of them, filling others
    // that no helper has taken while it waits. What a fill on this thread
    // throws reaches the caller, and the mask can be filled again.
    void Await(const InkMask *mask);

private:
    struct Work;
    std::shared_ptr<Work> work_;
};
