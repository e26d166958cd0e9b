#pragma once

#include "gfx/color.h"
#include "gfx/gradient.h"

#include <optional>
#include <vector>

namespace ui::kit {

// A gradient made from colours and their locations, held as the canvas's own gradient
// (what the icon drawers paint with `gfx::Canvas::drawLinearGradient`).
class PCGradient {
public:
    using Stop = gfx::GradientStop;

    // One location per colour, in the order given. No gradient when the counts differ
    // or there are no colours.
    static std::optional<PCGradient> gradientWithColors(const std::vector<gfx::Color>& colors,
                                                        const std::vector<double>& locations);
    // The two colours at locations 0 and 1.
    static PCGradient gradientWithStartingColor(const gfx::Color& starting,
                                                const gfx::Color& ending);

    // The held gradient.
    const gfx::Gradient& cgGradient() const { return m_gradient; }
    const std::vector<Stop>& stops() const { return m_gradient.stops(); }
    // The gradient laid from `start` to `end` (user space), painting nothing beyond them
    // unless `extend` says so.
    gfx::LinearGradientFill linear(gfx::Point start, gfx::Point end,
                                   gfx::GradientExtend extend = gfx::GradientExtend::None) const {
        return {m_gradient, start, end, extend};
    }

    bool operator==(const PCGradient&) const = default;

private:
    explicit PCGradient(std::vector<Stop> stops) : m_gradient(std::move(stops)) {}

    gfx::Gradient m_gradient;
};

}  // namespace ui::kit
