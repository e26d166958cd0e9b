#pragma once

#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/geometry.h"

namespace ui::kit {

// A drop shadow as the icon drawers apply it: the offset is used as held (y grows
// downward, nothing is flipped), the blur radius in points.
struct Shadow {
    gfx::Color shadowColor;
    gfx::Size shadowOffset;
    double shadowBlurRadius = 0;

    bool operator==(const Shadow&) const = default;

    static constexpr Shadow shadowWithColor(const gfx::Color& color, const gfx::Size& offset,
                                            double blurRadius) {
        return Shadow{color, offset, blurRadius};
    }

    // Makes this the canvas's shadow, offset and blur as held (part of the state that
    // save() and restore() keep).
    void set(gfx::Canvas& canvas) const {
        canvas.setShadow(shadowOffset, shadowBlurRadius, shadowColor);
    }
};

}  // namespace ui::kit
