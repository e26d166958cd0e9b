#pragma once

#include <QFont>

#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

// The application's kit: the palette of StyleKitIOS plus the interface fonts. Sizes are
// logical pixels (QFont::pixelSize). The fonts are built once, at the first font getter,
// which needs a QGuiApplication; each getter then returns the same shared font.
class StyleKit : public StyleKitIOS {
public:
    static const QFont& tablelViewTextFont();
    static const QFont& tablelViewDetailTextFont();
    static const QFont& tablelViewSectionHeaderTextFont();
    static const QFont& tablelViewSectionFooterTextFont();
    static const QFont& groupedTablelViewDetailTextFont();
    static const QFont& groupedTablelViewHeaderTextFont();
    static const QFont& mediumTextFont();
    static const QFont& glassTrayBigTextFont();
    static const QFont& glassTrayBiggerTextFont();
    static const QFont& glassTrayFlatTextFont();
    static const QFont& glassTraySharpTextFont();
    static const QFont& playerControlsTimerTextFont();
    static const QFont& playerControlsMainTextFont();
    // 26 px: the desktop counts as the tablet idiom (a phone would get 22).
    static const QFont& customKeyboardFont();
    static const QFont& barButtonItemTextFont();

    // The face of the tray's big labels, or when it is not installed an extra-light free
    // sans; never a font that falls back to the regular weight silently.
    static QFont ultraLightFont(int pixelSize);
};

}  // namespace ui::kit
