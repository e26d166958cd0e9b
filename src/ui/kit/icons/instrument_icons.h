#pragma once

#include <span>

#include "gfx/canvas.h"
#include "ui/kit/icons/icon_image_row.h"

namespace ui::kit {

// Icons of the chord-diagram and scale selectors, the tab bar, the hands, the web
// toolbar, practice loop and repeats, chart notation, share, add, the chart selection
// handles and the outside services' marks. Each drawer paints at fixed point
// coordinates (origin top left, y down) and hands the canvas state back unchanged.
//
// Flags: `selected` paints in the accent instead of the foreground colour; `glow` adds
// the accent glow; `selectedTab` gives the accent with glow instead of the darker
// accent; `dark` paints opaque black instead of the foreground colour.
class InstrumentIcons {
public:
    // 32 x 32
    static void drawPianoIcon(gfx::Canvas& canvas, bool selected, bool glow);
    static void drawGuitarNeckIcon(gfx::Canvas& canvas, bool selected, bool glow);
    static void drawScalesIcon(gfx::Canvas& canvas, bool selected, bool glow);
    // 20 x 20
    static void drawGuitarNeckIconSmall(gfx::Canvas& canvas, bool dark);
    static void drawPianoIconSmall(gfx::Canvas& canvas, bool dark);

    // 36 x 36 tab bar icons
    static void drawMoreTabIcon(gfx::Canvas& canvas, bool selectedTab);
    static void drawSongsTabIcon(gfx::Canvas& canvas, bool selectedTab);
    static void drawPlaylistsTabIcon(gfx::Canvas& canvas, bool selectedTab);
    // Changes colour only: never glows.
    static void drawForumsTabIcon(gfx::Canvas& canvas, bool selectedTab);

    // Hands: 36 x 32, 36 x 32, 46 x 32; the small ones 30 x 30, 30 x 30, 40 x 30.
    static void drawLeftHandIcon(gfx::Canvas& canvas);
    static void drawRightHandIcon(gfx::Canvas& canvas);
    static void drawTwoHandsIcon(gfx::Canvas& canvas);
    static void drawLeftHandIconSmall(gfx::Canvas& canvas, bool dark);
    static void drawRightHandIconSmall(gfx::Canvas& canvas, bool dark);
    static void drawTwoHandsIconSmall(gfx::Canvas& canvas, bool dark);

    // 24 x 24, 50 x 50, 36 x 30 (always glows)
    static void drawTransposingInstrumentsIcon(gfx::Canvas& canvas);
    static void drawRepeatsIconLarge(gfx::Canvas& canvas);
    static void drawLoopingIcon(gfx::Canvas& canvas);

    // 30 x 30 web toolbar
    static void drawWebBackIcon(gfx::Canvas& canvas);
    static void drawWebForwardIcon(gfx::Canvas& canvas);
    static void drawWebHomeIcon(gfx::Canvas& canvas);
    static void drawWebReloadIcon(gfx::Canvas& canvas);

    // Chart notation: 32 x 32 and 20 x 20
    static void drawNumberSystemIcon(gfx::Canvas& canvas, bool selected);
    static void drawNumberSystemIconSmall(gfx::Canvas& canvas, bool dark);
    static void drawClassicFontIcon(gfx::Canvas& canvas, bool selected);
    static void drawClassicFontIconSmall(gfx::Canvas& canvas, bool dark);

    // 33 x 32, 33 x 32, 32 x 32, 26 x 26, 30 x 30
    static void drawShareIcon(gfx::Canvas& canvas);
    static void drawShareIconLight(gfx::Canvas& canvas);
    static void drawAddIcon(gfx::Canvas& canvas);
    static void drawSelectionDot26(gfx::Canvas& canvas);
    static void drawSelectionDot30(gfx::Canvas& canvas);

    // 50 x 50 marks of the video site and the web browser
    static void drawYouTubeIcon(gfx::Canvas& canvas);
    static void drawSafariIcon(gfx::Canvas& canvas);
};

// The image getters of these icons, for the icon registry.
std::span<const IconImageRow> instrumentIconImages();

}  // namespace ui::kit
