/*
 * Draws a staff with its treble clef, a flat and a sharp as stroked vector shapes in the app's
 * main tint. Each drawing is laid out in the units of its own nominal size and scaled by the width
 * of the target rectangle. The rectangle's height is not read, so it should have the nominal
 * proportions. Line widths scale with the shape, so the strokes keep their weight relative to it.
 */
#include "ui/player/staff_art.h"

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit.h"

namespace ui::player::staff_art {
namespace {

namespace icon = kit::icon;

gfx::Color ink() {
    return kit::StyleKit::mainTintColor();
}

// The treble clef as a stroked outline: the spiral round the G line, the stem and the
// hook below, in a box of the clef's height.
gfx::Path trebleClef(double x, double top, double lineSpacing) {
    // Every offset is a multiple of the line spacing, so the clef stays fitted to the staff at any
    // scale.
    const double u = lineSpacing;
    const double gLine = top + 3 * u;  // the clef curls round the second line from below
    gfx::Path clef;
    // The stroke starts inside the spiral and runs outwards. Each curve begins where the last one
    // ended, so the order of the calls makes the shape.
    clef.moveTo({x + 0.55 * u, gLine + 0.35 * u});
    clef.cubicTo({x + 0.05 * u, gLine + 0.3 * u}, {x + 0.05 * u, gLine - 0.55 * u},
                 {x + 0.75 * u, gLine - 0.6 * u});
    clef.cubicTo({x + 1.55 * u, gLine - 0.6 * u}, {x + 1.7 * u, gLine + 0.65 * u},
                 {x + 0.85 * u, gLine + 0.95 * u});
    clef.cubicTo({x - 0.3 * u, gLine + 1.2 * u}, {x - 0.45 * u, gLine - 0.7 * u},
                 {x + 0.6 * u, gLine - 1.6 * u});
    // Climbs to the tip, 3.9 spacings above the G line, which is 0.9 above the top line of the
    // staff.
    clef.cubicTo({x + 1.3 * u, gLine - 2.3 * u}, {x + 1.5 * u, gLine - 3.6 * u},
                 {x + 1.05 * u, gLine - 3.9 * u});
    clef.cubicTo({x + 0.6 * u, gLine - 3.8 * u}, {x + 0.5 * u, gLine - 2.8 * u},
                 {x + 0.75 * u, gLine - 1.6 * u});
    // The stem runs down through the spiral to one spacing below the bottom line, where the hook
    // turns left.
    clef.lineTo({x + 1.0 * u, gLine + 2.0 * u});
    clef.cubicTo({x + 1.05 * u, gLine + 2.5 * u}, {x + 0.55 * u, gLine + 2.65 * u},
                 {x + 0.35 * u, gLine + 2.3 * u});
    return clef;
}

}  // namespace

void drawStaff(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const double s = rect.width / kStaffSize.width;
    const double spacing = kLineSpacing * s;
    const double top = rect.y + kTopLineY * s;
    // The five lines stop 2 units short of each side of the rectangle.
    for (int line = 0; line < 5; ++line) {
        const double y = top + line * spacing;
        icon::stroke(canvas,
                     icon::polyline({{rect.x + 2 * s, y}, {rect.x + rect.width - 2 * s, y}}), ink(),
                     icon::strokeStyle(s));
    }
    icon::stroke(canvas, trebleClef(rect.x + 8 * s, top, spacing), ink(),
                 icon::strokeStyle(1.6 * s, gfx::LineCap::Round));
}

// The belly leaves the stem at height 15, swells to the right as far as its join at 11, 17, and
// returns to the stem's foot at 24, so the two strokes meet at both ends.
void drawFlat(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const double s = rect.width / kFlatSize.width;
    const double x = rect.x;
    const double y = rect.y;
    const gfx::Path stem = icon::polyline({{x + 3 * s, y + 1 * s}, {x + 3 * s, y + 24 * s}});
    icon::stroke(canvas, stem, ink(), icon::strokeStyle(1.6 * s, gfx::LineCap::Round));
    gfx::Path belly;
    belly.moveTo({x + 3 * s, y + 15 * s});
    belly.cubicTo({x + 7 * s, y + 11 * s}, {x + 13 * s, y + 12 * s}, {x + 11 * s, y + 17 * s});
    belly.cubicTo({x + 10 * s, y + 20 * s}, {x + 6 * s, y + 22 * s}, {x + 3 * s, y + 24 * s});
    icon::stroke(canvas, belly, ink(), icon::strokeStyle(1.8 * s, gfx::LineCap::Round));
}

// The right upright sits one unit higher than the left, and both bars rise 3 units from left to
// right, the slant of a printed sharp.
void drawSharp(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const double s = rect.width / kSharpSize.width;
    const double x = rect.x;
    const double y = rect.y;
    const gfx::StrokeStyle thin = icon::strokeStyle(1.3 * s, gfx::LineCap::Round);
    icon::stroke(canvas, icon::polyline({{x + 4 * s, y + 3 * s}, {x + 4 * s, y + 28 * s}}), ink(),
                 thin);
    icon::stroke(canvas, icon::polyline({{x + 8 * s, y + 2 * s}, {x + 8 * s, y + 27 * s}}), ink(),
                 thin);
    // The bars are twice as thick as the uprights. Butt caps end them exactly at 1 and 11 units,
    // where round caps would add half the line width at each end.
    const gfx::StrokeStyle bar = icon::strokeStyle(2.6 * s, gfx::LineCap::Butt);
    icon::stroke(canvas, icon::polyline({{x + 1 * s, y + 12.5 * s}, {x + 11 * s, y + 9.5 * s}}),
                 ink(), bar);
    icon::stroke(canvas, icon::polyline({{x + 1 * s, y + 20.5 * s}, {x + 11 * s, y + 17.5 * s}}),
                 ink(), bar);
}

}  // namespace ui::player::staff_art
