/*
 * Converts colours between RGBA and HSB by splitting the hue circle into six sectors, with red at
 * 0, green at 2 and blue at 4 before the hue is scaled to 0..1.
 */
#include "gfx/color.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

double clamp01(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

}  // namespace

Color Color::fromHsba(const Hsba& hsba) {
    const double s = clamp01(hsba.saturation);
    const double v = clamp01(hsba.brightness);
    const double a = clamp01(hsba.alpha);
    double h = clamp01(hsba.hue) * 6.0;
    // Hue 1 is the same red as hue 0; wrapping it keeps the sector in 0..5. Hue 0.5 at full
    // saturation and brightness gives h = 3, f = 0, p = 0 and q = 1, so cyan (0, 1, 1).
    if (h >= 6.0) {
        h = 0.0;
    }
    const int sector = static_cast<int>(std::floor(h));
    const double f = h - sector;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

Hsba Color::toHsba() const {
    const double r = clamp01(red), g = clamp01(green), b = clamp01(blue);
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double delta = maxC - minC;
    Hsba out;
    out.brightness = maxC;
    out.alpha = alpha;
    out.saturation = maxC > 0 ? delta / maxC : 0;
    // Greys have no hue, so it stays 0, and the divisions by delta below are avoided.
    if (delta <= 0) {
        return out;
    }
    double h = 0;
    if (maxC == r) {
        h = (g - b) / delta;
    } else if (maxC == g) {
        h = 2 + (b - r) / delta;
    } else {
        h = 4 + (r - g) / delta;
    }
    h /= 6.0;
    // Colours between magenta and red come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083,
    // which wraps to 0.917.
    if (h < 0) {
        h += 1.0;
    }
    out.hue = h;
    return out;
}

}  // namespace gfx
