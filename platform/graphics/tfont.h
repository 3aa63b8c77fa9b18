// SPDX-License-Identifier: MIT
#pragma once

#include "tcolor.h"

#include <QFlags>
#include <QString>

enum TFontStyle
{
    fsBold = 0x1,
    fsItalic = 0x2
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// Height follows the class library's rule: a positive value is the height of
// the character cell in pixels, a negative one the height of the characters
// themselves (the em, without internal leading), and 0 the default height.
class TFont
{
public:
    QString Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }

    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }

    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }

    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

private:
    QString name_ = QStringLiteral("MS Sans Serif");
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
};
