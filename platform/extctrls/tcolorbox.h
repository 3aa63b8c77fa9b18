// SPDX-License-Identifier: MIT
#pragma once

#include "tcolor.h"

#include <QComboBox>
#include <QElapsedTimer>

// The colour box: a drop-down list of the named colours, each shown as a
// swatch followed by its identifier. Typing selects by identifier.
class TColorBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)

public:
    // Keys further apart than this start a new type-ahead search.
    static constexpr int TypeAheadIntervalMs = 500;
    static constexpr int VisibleItems = 8;

    explicit TColorBox(QWidget *parent = nullptr);

    TColor Selected() const;
    void SetSelected(TColor color);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

    void showPopup() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Takes a letter or Backspace into the typed letters and selects by them;
    // false for any other key.
    bool TypeAhead(QKeyEvent &event);
    void SelectByTypedText();

    int itemHeight_ = 16;
    QString typed_;
    QElapsedTimer sinceLastKey_;
};
