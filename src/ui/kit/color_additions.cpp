/*
 * Converts packed and 0 to 255 colour values to gfx::Color and derives variants of a colour. The
 * arithmetic is partly in single precision although the components are doubles, which affects
 * exact comparisons.
 */
#include "ui/kit/color_additions.h"

#include <algorithm>

namespace ui::kit {

namespace {

// Shifts the wanted byte to the bottom and scales it: for 0xFF8000 and shift 8 the byte is 0x80,
// giving 128 / 255, about 0.502.
double byteComponent(quint32 hex, int shift) {
    return static_cast<float>((hex >> shift) & 0xFFU) / 255.0f;
}

double over255(float component) {
    return component / 255.0f;
}

}  // namespace

gfx::Color colorWithRGBHex(quint32 hex) {
    return {byteComponent(hex, 16), byteComponent(hex, 8), byteComponent(hex, 0), 1.0};
}

gfx::Color colorWithRGBAHex(quint32 hex) {
    return {byteComponent(hex, 16), byteComponent(hex, 8), byteComponent(hex, 0),
            byteComponent(hex, 24)};
}

gfx::Color colorWithRed255(float red, float green, float blue, float alpha) {
    return {over255(red), over255(green), over255(blue), over255(alpha)};
}

gfx::Color colorWithSaturation(const gfx::Color& color, double saturation) {
    gfx::Hsba hsba = color.toHsba();
    hsba.saturation = saturation;
    return gfx::Color::fromHsba(hsba);
}

gfx::Color colorWithBrightness(const gfx::Color& color, double brightness) {
    gfx::Hsba hsba = color.toHsba();
    hsba.brightness = brightness;
    return gfx::Color::fromHsba(hsba);
}

gfx::Color lightenColorWithValue(const gfx::Color& color, float value) {
    // Each component is capped by itself, so the hue can shift: 0.9 and 0.5 raised by 0.2 give 1.0
    // and 0.7.
    const auto up = [value](double c) { return std::min(1.0, c + value); };
    return {up(color.red), up(color.green), up(color.blue), color.alpha};
}

gfx::Color darkenColorWithValue(const gfx::Color& color, float value) {
    const auto down = [value](double c) { return std::max(0.0, c - value); };
    return {down(color.red), down(color.green), down(color.blue), color.alpha};
}

bool isLightColor(const gfx::Color& color) {
    constexpr float kThreshold = 0.4f;
    // A grey skips the mean and its rounding; exactly 0.4 narrows to the threshold itself and is
    // not light.
    if (color.red == color.green && color.green == color.blue) {
        return static_cast<float>(color.red) > kThreshold;
    }
    const float mean = static_cast<float>((color.red + color.green + color.blue) / 3.0);
    return mean > kThreshold;
}

}  // namespace ui::kit
