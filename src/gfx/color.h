#pragma once

namespace gfx {

// Hue, saturation, brightness and alpha, each in 0..1.
struct Hsba {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double alpha = 1;
};

// An RGBA colour with components in 0..1 (not premultiplied).
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const Color&) const = default;

    static constexpr Color rgba(double r, double g, double b, double a = 1) {
        return Color{r, g, b, a};
    }
    // Components outside 0..1 are clamped, as a colour built from HSB always is.
    static Color fromHsba(const Hsba& hsba);
    Hsba toHsba() const;
    constexpr Color withAlpha(double newAlpha) const { return Color{red, green, blue, newAlpha}; }
};

}  // namespace gfx
