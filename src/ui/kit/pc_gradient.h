#pragma once

#include <optional>
#include <vector>

#include "gfx/color.h"

namespace ui::kit {

// A linear gradient's colour stops, made once and handed out by value or by reference;
// the drawing backends turn it into their own gradient when they paint it.
class PCGradient {
public:
    struct Stop {
        gfx::Color color;
        double location = 0;  // 0..1 along the gradient's axis

        bool operator==(const Stop&) const = default;
    };

    // One location per colour, in the order given. No gradient when the counts differ
    // or there are no colours.
    static std::optional<PCGradient> gradientWithColors(const std::vector<gfx::Color>& colors,
                                                        const std::vector<double>& locations);
    // The two colours at locations 0 and 1.
    static PCGradient gradientWithStartingColor(const gfx::Color& starting,
                                                const gfx::Color& ending);

    const std::vector<Stop>& stops() const { return m_stops; }

    bool operator==(const PCGradient&) const = default;

private:
    explicit PCGradient(std::vector<Stop> stops) : m_stops(std::move(stops)) {}

    std::vector<Stop> m_stops;
};

}  // namespace ui::kit
