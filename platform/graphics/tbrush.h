// SPDX-License-Identifier: MIT
#pragma once

#include "tcolor.h"

enum TBrushStyle
{
    bsSolid,
    bsClear
};

class TBrush
{
public:
    TColor Color() const { return color_; }
    // A colour is something to fill with, so a clear brush becomes solid.
    void SetColor(TColor color)
    {
        color_ = color;
        style_ = bsSolid;
    }

    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style)
    {
        style_ = style;
        if (style == bsClear)
            color_ = clWhite;
    }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};
