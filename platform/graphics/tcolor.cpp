// SPDX-License-Identifier: MIT
#include "tcolor.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<TColorName, 47> colorNames{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clCaptionText", clCaptionText},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clGrayText", clGrayText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clMenu", clMenu},
    {"clMenuText", clMenuText},
    {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText},
}};

struct SystemColorSource
{
    // The palette entry that plays this part on the desktop, if Qt has one.
    std::optional<std::pair<QPalette::ColorGroup, QPalette::ColorRole>> role;
    // The classic desktop's value, for the parts Qt's palette does not know.
    TColor classic;
};

constexpr auto active = QPalette::Active;

// Indexed by the system-colour index. Index 25 names no colour and reads as black.
const std::array<SystemColorSource, 29> systemColors{{
    {{}, 0xC8D0D4},                                     // scroll bar
    {{}, 0xA56E3A},                                     // desktop
    {{}, 0x6A240A},                                     // active caption
    {{}, 0x808080},                                     // inactive caption
    {{}, 0xC8D0D4},                                     // menu
    {{{active, QPalette::Base}}, 0xFFFFFF},             // window
    {{}, 0x000000},                                     // window frame
    {{}, 0x000000},                                     // menu text
    {{{active, QPalette::WindowText}}, 0x000000},       // window text
    {{}, 0xFFFFFF},                                     // caption text
    {{}, 0xC8D0D4},                                     // active border
    {{}, 0xC8D0D4},                                     // inactive border
    {{}, 0x808080},                                     // application workspace
    {{{active, QPalette::Highlight}}, 0x6A240A},        // highlight
    {{{active, QPalette::HighlightedText}}, 0xFFFFFF},  // highlighted text
    {{{active, QPalette::Button}}, 0xC8D0D4},           // button face
    {{{active, QPalette::Dark}}, 0x808080},             // button shadow
    {{{QPalette::Disabled, QPalette::Text}}, 0x808080}, // grey text
    {{{active, QPalette::ButtonText}}, 0x000000},       // button text
    {{}, 0xC8D0D4},                                     // inactive caption text
    {{{active, QPalette::Light}}, 0xFFFFFF},            // button highlight
    {{{active, QPalette::Shadow}}, 0x404040},           // 3-D dark shadow
    {{{active, QPalette::Midlight}}, 0xC8D0D4},         // 3-D light
    {{{active, QPalette::ToolTipText}}, 0x000000},      // tooltip text
    {{{active, QPalette::ToolTipBase}}, 0xE1FFFF},      // tooltip background
    {{}, 0x000000},                                     // (none)
    {{}, 0x800000},                                     // hot-tracked item
    {{}, 0xF0CAA6},                                     // active caption gradient
    {{}, 0xC0C0C0},                                     // inactive caption gradient
}};

TColor FromQColor(const QColor &color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

} // namespace

std::span<const TColorName> ColorNames()
{
    return colorNames;
}

std::optional<TColor> IdentToColor(QStringView identifier)
{
    // Identifiers are ASCII and only their letters match in another case:
    // Unicode case folding would also read the Kelvin sign as a "k".
    if (!std::all_of(identifier.begin(), identifier.end(),
                     [](QChar c) { return c.unicode() < 0x80; }))
        return std::nullopt;
    for (const TColorName &name : colorNames) {
        if (identifier.compare(QLatin1StringView(name.identifier), Qt::CaseInsensitive) == 0)
            return name.color;
    }
    return std::nullopt;
}

TColor ColorToRGB(TColor color)
{
    if (!IsSystemColor(color))
        return color & 0xFFFFFF;
    const auto index = static_cast<std::size_t>(color & 0xFF);
    if (index >= systemColors.size())
        return clBlack;
    const SystemColorSource &source = systemColors[index];
    if (!source.role)
        return source.classic;
    return FromQColor(QGuiApplication::palette().color(source.role->first, source.role->second));
}

QColor ColorToQColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF);
}
