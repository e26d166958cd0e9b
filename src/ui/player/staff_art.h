#pragma once

#include "gfx/canvas.h"

// The transposition staff's three pictures, drawn by our code in the tray's look: a
// five-line treble staff, one flat and one sharp. Each is drawn into a rectangle of its
// size times the view's scale; the sizes fit the accidental places of the staff view.
namespace ui::player::staff_art {

inline constexpr gfx::Size kStaffSize{136, 90};
inline constexpr gfx::Size kFlatSize{14, 26};
inline constexpr gfx::Size kSharpSize{12, 30};
// The staff's top line (F5) and line spacing inside the staff picture, at scale 1.
inline constexpr double kTopLineY = 9.5;
inline constexpr double kLineSpacing = 13;

void drawStaff(gfx::Canvas& canvas, const gfx::Rect& rect);
void drawFlat(gfx::Canvas& canvas, const gfx::Rect& rect);
void drawSharp(gfx::Canvas& canvas, const gfx::Rect& rect);

}  // namespace ui::player::staff_art
