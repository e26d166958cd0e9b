#pragma once

#include "gfx/canvas.h"

namespace cli {

// The contact sheet of the icon kit: every registered image getter, group by group, in
// every state its parameters allow, each at its canvas size inside a faint frame of
// that canvas, labelled with the getter's name and state, on the palette's background.
// Icons painted in black (the dark state, the black instruments) sit on paper.
struct IconSheet {
    gfx::Size size() const;
    void draw(gfx::Canvas& canvas) const;
};

}  // namespace cli
