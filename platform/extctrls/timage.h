// SPDX-License-Identifier: MIT
#pragma once

#include "tbitmap.h"

#include <QWidget>

#include <memory>

// A picture area. It holds no picture until its canvas is asked for; then it
// gets a white bitmap of its own size, at the screen's pixel density, and
// shows it from then on, repainting whenever the bitmap changes.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    TCanvas &Canvas();
    // The bitmap shown, or null while there is none.
    const TBitmap *Picture() const { return bitmap_.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<TBitmap> bitmap_;
};
