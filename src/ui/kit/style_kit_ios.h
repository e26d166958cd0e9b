#pragma once

#include "gfx/color.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/icons/instrument_icons.h"
#include "ui/kit/icons/library_icons.h"
#include "ui/kit/icons/player_icons.h"
#include "ui/kit/icons/transport_icons.h"
#include "ui/kit/pc_gradient.h"

namespace ui::kit {

// The named palette every screen and icon takes its colours from. Built once, at the
// first call of any getter, from any thread; each getter then returns the same shared
// value for the life of the process. The icon drawers and their image getters are
// reached through it too (StyleKitIOS::drawPlayIcon, StyleKitIOS::imageOfPlayIcon).
class StyleKitIOS : public InstrumentIcons,
                    public PlayerIcons,
                    public LibraryIcons,
                    public TransportIcons,
                    public IconImages {
public:
    static const gfx::Color& foregroundColor();
    static const gfx::Color& foregroundDarkColor();
    static const gfx::Color& foregroundDarkerColor();
    static const gfx::Color& foregroundDarkestColor();
    static const gfx::Color& mainTintColor();
    static const gfx::Color& mainTintDarkColor();
    static const gfx::Color& mainTintDarkerColor();
    static const gfx::Color& mainTintLightDesatColor();
    static const gfx::Color& mainTintDarkSatColor();
    static const gfx::Color& mainTintDisabledColor();
    static const gfx::Color& mainTintDarkDesatColor();
    static const gfx::Color& backgroundColor();
    static const gfx::Color& backgroundDarkColor();
    static const gfx::Color& textFieldBackgroundColor();
    static const gfx::Color& tableViewCellBackgroundColor();
    static const gfx::Color& tableViewCellDarkBackgroundColor();
    static const gfx::Color& tableViewCellSelectedBackgroundColor();
    static const gfx::Color& tableViewCellSeparatorColor();
    static const gfx::Color& tableViewCellDetailTextColor();
    static const gfx::Color& tableViewSectionHeaderColor();
    static const gfx::Color& tableViewSectionHeaderTextColor();
    static const gfx::Color& defaultSongBackgroundColor();
    static const gfx::Color& chordDiagramsBackgroundColor();
    static const gfx::Color& blueGlassColor();
    static const gfx::Color& playerControlsGradientTopColor();
    static const gfx::Color& playerControlsGradientBottomColor();
    static const gfx::Color& glassTableViewSeparatorColor();
    static const gfx::Color& customKeyboardIPhoneColor();
    static const gfx::Color& customKeyboardIPadColor();

    // From mainTintDarkDesatColor at 0 to backgroundColor at 1.
    static const PCGradient& titleBarGradient();

    // The palette's shading rule: red, green and blue scaled by (1 - fraction), alpha
    // moved toward 1 by the fraction, so an opaque colour stays opaque.
    // darkened({0.8, 0.4, 0.2, 0.5}, 0.5) == {0.4, 0.2, 0.1, 0.75}.
    static gfx::Color darkened(const gfx::Color& base, double fraction);
};

}  // namespace ui::kit
