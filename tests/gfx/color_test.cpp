/*
 * Converts colours to hue, saturation and brightness and back, checking that they survive the trip
 * and that bad input is clamped.
 */
#include "gfx/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Color, HsbRoundTripOfPrimariesAndGreys) {
    // The grey has no spread between its components, so its hue is arbitrary and must not affect
    // the way back.
    const gfx::Color cases[] = {{1, 0, 0, 1},   {0, 1, 0, 1},       {0, 0, 1, 1},
                                {1, 1, 0, 0.5}, {0.5, 0.5, 0.5, 1}, {0.58, 0.835, 1, 1}};
    for (const gfx::Color& c : cases) {
        const gfx::Color back = gfx::Color::fromHsba(c.toHsba());
        EXPECT_NEAR(back.red, c.red, 1e-12);
        EXPECT_NEAR(back.green, c.green, 1e-12);
        EXPECT_NEAR(back.blue, c.blue, 1e-12);
        EXPECT_EQ(back.alpha, c.alpha);
    }
}

TEST(Color, SaturatingATintKeepsHueAndBrightness) {
    gfx::Hsba hsba = gfx::Color::rgba(0.58, 0.835, 1).toHsba();
    EXPECT_NEAR(hsba.hue, 0.56548, 5e-6);
    EXPECT_EQ(hsba.brightness, 1.0);
    hsba.saturation = 1;
    const gfx::Color full = gfx::Color::fromHsba(hsba);
    EXPECT_NEAR(full.red, 0, 1e-12);
    // Green keeps its place between the lowest and highest component: (0.835 - 0.58) / (1 - 0.58)
    // = 0.60714.
    EXPECT_NEAR(full.green, 0.60714, 5e-6);
    EXPECT_NEAR(full.blue, 1, 1e-12);
}

TEST(Color, OutOfRangeAndNanComponentsAreClamped) {
    const gfx::Color c = gfx::Color::fromHsba({std::nan(""), 2, -1, 1});
    EXPECT_EQ(c, gfx::Color::rgba(0, 0, 0, 1));
}

}  // namespace
