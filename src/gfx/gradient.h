#pragma once

#include "gfx/color.h"
#include "gfx/geometry.h"

#include <vector>

namespace gfx {

// One colour of a gradient at a location along its axis (0 = start, 1 = end).
struct GradientStop {
    Color color;
    double location = 0;

    bool operator==(const GradientStop&) const = default;
};

// A gradient's colours, in location order. Locations are clamped to 0..1 and sorted
// stably, so stops given at one location keep their order (a hard edge).
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientStop> stops);

    const std::vector<GradientStop>& stops() const { return m_stops; }
    // The colour at a location, interpolated linearly in unpremultiplied RGBA; the end
    // colours hold beyond the first and last stops. Transparent black without stops.
    Color colorAt(double location) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientStop> m_stops;
};

// Whether a linear gradient paints beyond its ends: before the start point in the first
// colour, after the end point in the last. Without either, it paints only the band
// between the perpendiculars through its two points.
enum class GradientExtend { None = 0, BeforeStart = 1, AfterEnd = 2, Both = 3 };

// A linear gradient laid between two user-space points.
struct LinearGradientFill {
    Gradient gradient;
    Point start;
    Point end;
    GradientExtend extend = GradientExtend::None;

    bool extendsBeforeStart() const { return (static_cast<int>(extend) & 1) != 0; }
    bool extendsAfterEnd() const { return (static_cast<int>(extend) & 2) != 0; }
    bool operator==(const LinearGradientFill&) const = default;
};

}  // namespace gfx
