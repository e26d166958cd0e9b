/*
 * Normalises gradient stops once, at construction, so that colorAt can walk them in ascending
 * order and blend the two around a location.
 */
#include "gfx/gradient.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

double clampUnit(double v) {
    // Infinity of either sign becomes 0, like NaN, not the nearer end.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

Color mix(const Color& a, const Color& b, double t) {
    return Color::rgba(a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                       a.blue + (b.blue - a.blue) * t, a.alpha + (b.alpha - a.alpha) * t);
}

}  // namespace

Gradient::Gradient(std::vector<GradientStop> stops) : m_stops(std::move(stops)) {
    // Clamping comes before sorting because a NaN location would break the ordering the sort
    // relies on.
    for (GradientStop& s : m_stops) {
        s.location = clampUnit(s.location);
    }
    std::stable_sort(
        m_stops.begin(), m_stops.end(),
        [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
}

Color Gradient::colorAt(double location) const {
    if (m_stops.empty()) {
        return Color::rgba(0, 0, 0, 0);
    }
    const double t = clampUnit(location);
    if (t <= m_stops.front().location) {
        return m_stops.front().color;
    }
    for (std::size_t i = 1; i < m_stops.size(); ++i) {
        const GradientStop& a = m_stops[i - 1];
        const GradientStop& b = m_stops[i];
        // The first stop reached wins, so exactly on a hard edge the earlier colour shows. Between
        // stops at 0.2 and 0.6, location 0.3 blends a quarter of the way.
        if (t <= b.location) {
            const double span = b.location - a.location;
            return span > 0 ? mix(a.color, b.color, (t - a.location) / span) : b.color;
        }
    }
    return m_stops.back().color;
}

}  // namespace gfx
