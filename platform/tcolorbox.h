#pragma once

#include "tcolor.h"

#include <QComboBox>

// The colour box: a drop-down list of the named colours. (Being written.)
class TColorBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)

public:
    explicit TColorBox(QWidget *parent = nullptr);

    TColor Selected() const;
    void SetSelected(TColor color);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height) { itemHeight_ = height; }

private:
    int itemHeight_ = 16;
};
