/*
 * Turns colours and their locations into the stop list a PCGradient holds; only the factory that
 * takes two lists can refuse its input.
 */
#include "ui/kit/pc_gradient.h"

namespace ui::kit {

std::optional<PCGradient> PCGradient::gradientWithColors(const std::vector<gfx::Color>& colors,
                                                         const std::vector<double>& locations) {
    if (colors.empty() || colors.size() != locations.size()) {
        return std::nullopt;
    }
    std::vector<Stop> stops;
    stops.reserve(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Colour and location pair up by index; the locations are neither sorted nor range-checked
        // here.
        stops.push_back({colors[i], locations[i]});
    }
    return PCGradient(std::move(stops));
}

PCGradient PCGradient::gradientWithStartingColor(const gfx::Color& starting,
                                                 const gfx::Color& ending) {
    return PCGradient({{starting, 0.0}, {ending, 1.0}});
}

}  // namespace ui::kit
