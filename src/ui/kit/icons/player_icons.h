#pragma once

#include <span>

#include "gfx/canvas.h"
#include "ui/kit/icons/icon_image_row.h"

namespace ui::kit {

// Icons of the player's controls and tray (practice, mixers, reverb rings, metronomes,
// clefs) and four instruments. Every variant is a drawer of its own; a Glow twin draws
// its plain drawer's shapes in one transparency layer under the accent glow.
class PlayerIcons {
public:
    // 32 x 32, 20 x 20 (opaque black whatever the palette)
    static void drawTrumpetIcon(gfx::Canvas& canvas);
    static void drawTrumpetIconSmall(gfx::Canvas& canvas);
    // 20 x 20, opaque black
    static void drawGuitarIconSmall(gfx::Canvas& canvas);
    static void drawMaracasIconSmall(gfx::Canvas& canvas);
    // 30 x 30
    static void drawDrumsIcon(gfx::Canvas& canvas);
    // 36 x 30
    static void drawPracticeIcon(gfx::Canvas& canvas);
    static void drawPracticeIconGlow(gfx::Canvas& canvas);
    static void drawPracticeIconLight(gfx::Canvas& canvas);
    static void drawMixerIcon(gfx::Canvas& canvas);
    static void drawMixerIconGlow(gfx::Canvas& canvas);
    static void drawMacMixerIcon(gfx::Canvas& canvas);
    // 24 x 24
    static void drawDefaultMixerIcon(gfx::Canvas& canvas);
    // 52 x 60, 24 x 30, 16 x 17
    static void drawMetronomeIconLarge(gfx::Canvas& canvas);
    static void drawMetronomeIconLargeFlipped(gfx::Canvas& canvas);
    static void drawMetronomeIcon(gfx::Canvas& canvas);
    static void drawMetronomeIconFlipped(gfx::Canvas& canvas);
    static void drawMetronomeIconSmall(gfx::Canvas& canvas);
    static void drawMetronomeIconSmallGlow(gfx::Canvas& canvas);
    // 32 x 32, 32 x 32, 16 x 24
    static void drawBassClefIcon(gfx::Canvas& canvas);
    static void drawTrebleClefIcon(gfx::Canvas& canvas);
    static void drawTrebleClefIconSmall(gfx::Canvas& canvas);
    static void drawTrebleClefIconSmallGlow(gfx::Canvas& canvas);
};

// The image getters of these icons, for the icon registry.
std::span<const IconImageRow> playerIconImages();

}  // namespace ui::kit
