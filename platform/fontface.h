#pragma once

#include "tfont.h"

#include <QFont>
#include <QRawFont>

// A face resolved once at a large reference size, where unhinted outlines and
// advances are exact. Text of any height is drawn by scaling these outlines,
// so no height ever reaches the font engine's own size limits.
class FontFace
{
public:
    static constexpr double ReferenceSize = 2048;
    // The character height that a height of 0 stands for: 12 points at 96 dpi.
    static constexpr double DefaultEmPixels = 16;

    FontFace(const QString &name, TFontStyles style);

    bool Matches(const QString &name, TFontStyles style) const
    {
        return name == name_ && style == style_;
    }
    bool IsValid() const { return primary_.isValid(); }

    const QFont &Font() const { return font_; }
    // The character cell above and below the baseline, in reference pixels.
    double Ascent() const { return primary_.ascent(); }
    double Descent() const { return primary_.descent(); }

    // Pixels per em for a height by the font-height rule.
    double EmPixels(int height) const;

private:
    QString name_;
    TFontStyles style_;
    QFont font_;
    QRawFont primary_;
};
