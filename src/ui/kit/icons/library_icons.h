#pragma once

#include "gfx/canvas.h"
#include "ui/kit/icons/icon_image_row.h"

#include <span>

namespace ui::kit {

// The icons of the song library and its lists, and of the app's sections and help.
// Each drawer paints one icon at fixed point coordinates (origin top left, y down) onto
// a canvas the caller has sized to the icon (the size is noted at each drawer); it
// paints nothing outside its shapes and leaves the canvas state as it found it.
class LibraryIcons {
public:
    static void drawHamburgerIcon(gfx::Canvas& canvas);     // 36 x 32, three lines
    static void drawListIcon(gfx::Canvas& canvas);          // 30 x 33, three lines
    static void drawSortIcon(gfx::Canvas& canvas);          // 30 x 30, lines shortening down
    static void drawListByIcon(gfx::Canvas& canvas);        // 32 x 32, up and down chevrons
    static void drawLastImportedIcon(gfx::Canvas& canvas);  // 33 x 32, arrow into a tray
    static void drawLastViewedIcon(gfx::Canvas& canvas);    // 33 x 32, clock
    static void drawLastEditedIcon(gfx::Canvas& canvas);    // 32 x 32, pencil over a sheet
    static void drawEditIcon(gfx::Canvas& canvas);          // 32 x 32, pencil
    static void drawEditIconLight(gfx::Canvas& canvas);     // 32 x 32, pencil, light
    static void drawTrashIcon(gfx::Canvas& canvas);         // 31 x 32, waste bin
    static void drawFindIconSmall(gfx::Canvas& canvas);     // 16 x 16, magnifying glass
    static void drawClearIcon(gfx::Canvas& canvas);         // 26 x 26, cross cut out of a disc
    static void drawDownArrow(gfx::Canvas& canvas);         // 8 x 8, small down triangle
    static void drawInfoIcon(gfx::Canvas& canvas);          // 32 x 32, i in a ring
    static void drawHelpIcon(gfx::Canvas& canvas);          // 32 x 32, ? in a ring
    static void drawHelpIconLight(gfx::Canvas& canvas);     // 32 x 32, ? in a ring, light
    static void drawForumsIcon(gfx::Canvas& canvas);        // 25 x 25, globe
    static void drawSettingsIcon(gfx::Canvas& canvas);      // 32 x 32, gear
    static void drawTutorialsIcon(gfx::Canvas& canvas);     // 32 x 32, stacked cards
    static void drawStoreIcon(gfx::Canvas& canvas);         // 32 x 32, shopping cart
    static void drawStoreIconSmall(gfx::Canvas& canvas);    // 20 x 20, cart, always black
};

// The image getters of these drawers, one row each (all cached).
std::span<const IconImageRow> libraryIconImages();

}  // namespace ui::kit
