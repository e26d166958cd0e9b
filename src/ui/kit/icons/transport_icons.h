#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"
#include "ui/kit/icons/icon_image_row.h"

#include <span>

namespace ui::kit {

// The transport buttons, the chart's selection buttons, the global-transposition keys,
// the hand-written font choice, the chart editor's keys, the save-to-disk activity, the
// More screen's rows, the ukulele selector, the logos, the text-field background and
// the count-in and tag frame drawers. Each paints at fixed point coordinates (origin top
// left, y down) onto a canvas sized to the icon (noted at each drawer); the frame
// drawers place their shapes in the frame they are given instead. No drawer paints
// outside its shapes or leaves the canvas state changed.
class TransportIcons {
public:
    static void drawLoopSelectionIcon(gfx::Canvas& canvas);  // 46 x 40, drop shadow
    static void drawPlaySelectionIcon(gfx::Canvas& canvas);  // 46 x 40, drop shadow
    static void drawPauseIcon(gfx::Canvas& canvas);          // 30 x 26
    static void drawPlayIcon(gfx::Canvas& canvas);           // 30 x 26
    static void drawPlayIconGlow(gfx::Canvas& canvas);       // 30 x 26, glowing
    static void drawStopIcon(gfx::Canvas& canvas);           // 36 x 30
    static void drawStopIconGlow(gfx::Canvas& canvas);       // 36 x 30, glowing

    // 35 x 35: a ring and the key's name.
    static void drawGlobalTranspositionIconBb(gfx::Canvas& canvas);
    static void drawGlobalTranspositionIconEb(gfx::Canvas& canvas);
    static void drawGlobalTranspositionIconC(gfx::Canvas& canvas);
    static void drawGlobalTranspositionIconF(gfx::Canvas& canvas);
    static void drawGlobalTranspositionIconG(gfx::Canvas& canvas);

    // A hand-written C7: 20 x 20 in black when dark, 32 x 32 in the tint when selected;
    // otherwise in the foreground colour.
    static void drawHandWritingFontIconSmall(gfx::Canvas& canvas, bool dark);
    static void drawHandWritingFontIcon(gfx::Canvas& canvas, bool selected);

    // 32 x 32, the chart editor's keys.
    static void drawEditorInsertIcon(gfx::Canvas& canvas);
    static void drawEditorDeleteIcon(gfx::Canvas& canvas);
    static void drawEditorCursorDownIcon(gfx::Canvas& canvas);
    static void drawEditorCursorUpIcon(gfx::Canvas& canvas);

    // 29 x 41, black: the outline look and the solid look of the save activity.
    static void drawSaveToDiskActivityIcon7(gfx::Canvas& canvas);
    static void drawSaveToDiskActivityIcon8(gfx::Canvas& canvas);

    static void drawLightBulbIcon(gfx::Canvas& canvas);  // 32 x 32
    static void drawDocumentIcon(gfx::Canvas& canvas);   // 32 x 32

    // Ukulele chord diagram: 20 x 20 (black when dark), 32 x 32 (tint when selected,
    // under the glow when glow; the two flags act independently).
    static void drawUkuleleNeckIconSmall(gfx::Canvas& canvas, bool dark);
    static void drawUkuleleNeckIcon(gfx::Canvas& canvas, bool selected, bool glow);

    static void drawBravonixLogo(gfx::Canvas& canvas);      // 32 x 40, the maker's mark
    static void drawBravonixLogoFull(gfx::Canvas& canvas);  // 200 x 41, mark and name
    static void drawZorviProLogo(gfx::Canvas& canvas);      // 300 x 300, the product
    // The same logo in another colour (the desktop icon's, which must read at 16 px).
    static void drawZorviProLogoInColor(gfx::Canvas& canvas, const gfx::Color& color);

    static void drawTextFieldBackground(gfx::Canvas& canvas);  // 30 x 30

    // A count-in dot in `frame`, snapped to whole points: a 1-point ring, and with `on`
    // a glowing disc inside it.
    static void drawCountInDot(gfx::Canvas& canvas, const gfx::Rect& frame, bool on);
    // The count-in panel: `frame`'s origin, its size rounded, corner radius 15.
    static void drawCountInBackground(gfx::Canvas& canvas, const gfx::Rect& frame);
    // A yellow tag pointing left, filling `frame`.
    static void drawDownloadArrow(gfx::Canvas& canvas, const gfx::Rect& frame);
};

// The image getters of these drawers, one row each; the count-in panel and the tag
// have none (the views that show them call their drawers).
std::span<const IconImageRow> transportIconImages();

}  // namespace ui::kit
