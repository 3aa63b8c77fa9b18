// SPDX-License-Identifier: MIT
#include "tbitmap.h"

namespace {

constexpr int dotsPerMetreAt96Dpi = 3780;

} // namespace

TBitmap::TBitmap(int width, int height, double pixelRatio)
    : width_(width), height_(height), pixelRatio_(pixelRatio),
      image_(qRound(width * pixelRatio), qRound(height * pixelRatio), QImage::Format_RGB32),
      canvas_(image_, pixelRatio, [this] {
          if (OnChange)
              OnChange();
      })
{
    image_.fill(Qt::white);
    image_.setDotsPerMeterX(qRound(dotsPerMetreAt96Dpi * pixelRatio));
    image_.setDotsPerMeterY(qRound(dotsPerMetreAt96Dpi * pixelRatio));
}
