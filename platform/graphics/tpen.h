// SPDX-License-Identifier: MIT
#pragma once

#include "tcolor.h"

// Outlines are always one pixel wide, solid, and copy their colour.
class TPen
{
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

private:
    TColor color_ = clBlack;
};
