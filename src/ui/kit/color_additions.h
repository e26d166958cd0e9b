#pragma once

#include <QtGlobal>

#include "gfx/color.h"

namespace ui::kit {

// 0xRRGGBB; the top byte is ignored, alpha is 1.
gfx::Color colorWithRGBHex(quint32 hex);
// 0xAARRGGBB (alpha in the top byte).
gfx::Color colorWithRGBAHex(quint32 hex);
// Each component over 255, alpha too; nothing is clamped.
gfx::Color colorWithRed255(float red, float green, float blue, float alpha);

// The colour's hue, brightness and alpha with another saturation (0..1).
gfx::Color colorWithSaturation(const gfx::Color& color, double saturation);
// The colour's hue, saturation and alpha with another brightness (0..1).
gfx::Color colorWithBrightness(const gfx::Color& color, double brightness);

// Red, green and blue each raised (lowered) by `value` and held within 0..1; alpha kept.
gfx::Color lightenColorWithValue(const gfx::Color& color, float value);
gfx::Color darkenColorWithValue(const gfx::Color& color, float value);

// Whether the mean of red, green and blue (a grey's own value) is above 0.4, in single
// precision; alpha plays no part.
bool isLightColor(const gfx::Color& color);

}  // namespace ui::kit
