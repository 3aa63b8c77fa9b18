// SPDX-License-Identifier: MIT
#include "tbitmap.h"

namespace {

constexpr int dotsPerMetreAt96Dpi = 3780;

} // namespace

TBitmap::TBitmap(int width, int height, double pixelRatio, TAlphaFormat alphaFormat)
    : width_(width), height_(height), pixelRatio_(pixelRatio), alphaFormat_(alphaFormat),
      image_(qRound(width * pixelRatio), qRound(height * pixelRatio),
             alphaFormat == afIgnored ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied),
      canvas_(image_, pixelRatio, [this] {
          if (OnChange)
              OnChange();
      })
{
    image_.fill(alphaFormat == afIgnored ? Qt::white : Qt::transparent);
    image_.setDotsPerMeterX(qRound(dotsPerMetreAt96Dpi * pixelRatio));
    image_.setDotsPerMeterY(qRound(dotsPerMetreAt96Dpi * pixelRatio));
}
