// SPDX-License-Identifier: MIT
#include "timage.h"

#include <QPainter>
#include <QScreen>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

TImage::~TImage() = default;

TCanvas &TImage::Canvas()
{
    if (!bitmap_) {
        // The screen's own ratio: the widget's is rounded down to a 65536th,
        // which at ratios such as 1.1 puts the copies a hair off where
        // brulomka-render draws them at that scale.
        const QScreen *shown = screen();
        bitmap_ = std::make_unique<TBitmap>(
            width(), height(), shown ? shown->devicePixelRatio() : devicePixelRatioF());
        bitmap_->OnChange = [this] { update(); };
        update();
    }
    return bitmap_->Canvas();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!bitmap_)
        return;
    // The bitmap holds device pixels; drawn into its logical size, it lands
    // on the screen one to one.
    QPainter painter(this);
    painter.drawImage(QRectF(0, 0, bitmap_->Width(), bitmap_->Height()), bitmap_->Image());
}
