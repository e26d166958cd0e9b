#pragma once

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
};

}  // namespace ui::kit
