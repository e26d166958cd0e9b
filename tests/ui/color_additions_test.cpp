/*
 * Checks the colour helpers: unpacking integers into colours, shifting lightness, telling light
 * from dark, and replacing saturation or brightness through HSB.
 */
#include "ui/kit/color_additions.h"

#include <gtest/gtest.h>

namespace {

using namespace ui::kit;

// The tolerance absorbs float arguments such as 0.2f, which is not exactly 0.2 once widened to
// double.
void expectNear(const gfx::Color& actual, const gfx::Color& expected) {
    EXPECT_NEAR(actual.red, expected.red, 1e-6);
    EXPECT_NEAR(actual.green, expected.green, 1e-6);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-6);
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-6);
}

TEST(ColorAdditions, PackedHexReadsItsBytes) {
    const gfx::Color rgb = colorWithRGBHex(0xFF123456U);
    // The comparison is exact, so the expected value is also divided as float and then widened; a
    // division in double would differ in the last digits.
    EXPECT_EQ(rgb.red, static_cast<double>(0x12 / 255.0f));
    EXPECT_EQ(rgb.green, static_cast<double>(0x34 / 255.0f));
    EXPECT_EQ(rgb.blue, static_cast<double>(0x56 / 255.0f));
    EXPECT_EQ(rgb.alpha, 1.0);
    // Alpha is the top byte here, ahead of red: 0x80 gives 128 / 255.
    EXPECT_EQ(colorWithRGBAHex(0x80FF0000U),
              (gfx::Color{1, 0, 0, static_cast<double>(128 / 255.0f)}));
    // Parts above 255 are not clamped: 510 / 255 stays 2.
    EXPECT_EQ(colorWithRed255(510, 0, 255, 255), (gfx::Color{2, 0, 1, 1}));
}

TEST(ColorAdditions, LightenAndDarkenHoldWithinRangeAndKeepAlpha) {
    // 0.9 + 0.2 stops at 1, and below, 0.1 - 0.2 stops at 0.
    expectNear(lightenColorWithValue({0.9, 0.5, 0.1, 0.7}, 0.2f), {1, 0.7, 0.3, 0.7});
    expectNear(darkenColorWithValue({0.1, 0.1, 0.1, 0.5}, 0.2f), {0, 0, 0, 0.5});
}

TEST(ColorAdditions, LightTestIsStrictAtPointFour) {
    struct Case {
        const char* name;
        gfx::Color color;
        bool light;
    };
    // The limit itself does not count as light, and alpha plays no part: fully transparent white
    // is still light.
    const Case cases[] = {
        {"grey 0.4", {0.4f, 0.4f, 0.4f, 1}, false},
        {"grey 0.41", {0.41f, 0.41f, 0.41f, 1}, true},
        {"red", {1, 0, 0, 1}, false},
        {"yellow", {1, 1, 0, 1}, true},
        {"translucent white", {1, 1, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLightColor(c.color), c.light);
    }
}

TEST(ColorAdditions, SaturationAndBrightnessKeepTheOtherParts) {
    const gfx::Color tint{0.58, 0.835, 1, 0.5};
    const gfx::Hsba before = tint.toHsba();
    // Blue is the largest part at 1, so brightness 0.1 scales the colour to about 0.058, 0.0835,
    // 0.1.
    const gfx::Hsba dim = colorWithBrightness(tint, 0.1).toHsba();
    EXPECT_NEAR(dim.hue, before.hue, 1e-9);
    EXPECT_NEAR(dim.saturation, before.saturation, 1e-9);
    EXPECT_NEAR(dim.brightness, 0.1, 1e-12);
    EXPECT_EQ(dim.alpha, 0.5);
    // A grey has no hue to keep: it stays grey at any brightness, and saturating it
    // gives red (hue 0).
    expectNear(colorWithBrightness({0.5, 0.5, 0.5, 1}, 0.2), {0.2, 0.2, 0.2, 1});
    expectNear(colorWithSaturation({0.5, 0.5, 0.5, 1}, 1), {0.5, 0, 0, 1});
}

}  // namespace
