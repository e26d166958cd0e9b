#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"

#include <optional>

namespace glyphs {

// The canvas components that composites place, by the middle word of their method.
enum class Component {
    MinorDash,
    First,
    Second,
    Third,
    Fourth,
    Fifth,
    Sixth,
    Seventh,
    Eigth,
    Ninth,
    Eleventh,
    Thirteenth,
    SixNine,
    Sharp,
    Flat,
    Major,
    HalfDiminished,
    Dimished,
    Sus,
    Altered,
    Add,
};

constexpr int kComponentCount = 21;

// The component's canvas in points (the divisors of its placement scale).
gfx::Size componentCanvas(Component component);
// "MinorDash", "Seventh", ...
const char* componentName(Component component);
std::optional<Component> componentFromName(const char* name);
// Draws the component on its canvas in the current user space; minorM reaches the
// minor sign only.
void drawComponent(gfx::Canvas& canvas, Component component, bool white, float font, bool minorM);

}  // namespace glyphs
