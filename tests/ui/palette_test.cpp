/*
 * Checks the colours, gradients and shadow of the style kit by calling its static getters and
 * comparing numbers. The palette tests follow a colour from its single-precision constant through
 * darkening or a change of HSB brightness to the shade a getter returns. The gradient tests look
 * at the stops, and the drawing tests pass a shadow or gradient to a RecordingCanvas and read back
 * what it holds. The getters hand out references to shared values, so some checks compare
 * addresses instead of contents.
 */
#include "gfx/recording_canvas.h"
#include "ui/kit/shadow.h"
#include "ui/kit/style_kit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ui::kit::PCGradient;
using ui::kit::StyleKit;
using ui::kit::StyleKitIOS;

// One table row: a getter and the channels it should return, written to four decimals. There is no
// alpha column because each of these shades must be fully opaque.
struct Derived {
    const char* name;
    const gfx::Color& (*getter)();
    double red, green, blue;
};

// The expected values come from scaling a base colour: foreground red 0.902 gives 0.902 * 0.75 =
// 0.6765 for dark, half of it, 0.451, for darker and a quarter, 0.2255, for darkest.
TEST(Palette, DerivedColoursMatchTheirRoundedValues) {
    const Derived cases[] = {
        {"foregroundDark", &StyleKitIOS::foregroundDarkColor, 0.6765, 0.6675, 0.6413},
        {"foregroundDarker", &StyleKitIOS::foregroundDarkerColor, 0.451, 0.445, 0.4275},
        {"foregroundDarkest", &StyleKitIOS::foregroundDarkestColor, 0.2255, 0.2225, 0.2138},
        {"mainTintDark", &StyleKitIOS::mainTintDarkColor, 0.435, 0.6262, 0.75},
        {"mainTintDarker", &StyleKitIOS::mainTintDarkerColor, 0.29, 0.4175, 0.5},
        {"cellDark", &StyleKitIOS::tableViewCellDarkBackgroundColor, 0.1377, 0.1584, 0.18},
        {"cellSelected", &StyleKitIOS::tableViewCellSelectedBackgroundColor, 0.1224, 0.1408, 0.16},
        {"separator", &StyleKitIOS::tableViewCellSeparatorColor, 0.2295, 0.264, 0.3},
    };
    for (const Derived& c : cases) {
        SCOPED_TRACE(c.name);
        const gfx::Color color = c.getter();
        // The tolerance is half a unit of the fourth decimal, the most that rounding can have
        // moved a table value.
        EXPECT_NEAR(color.red, c.red, 5e-5);
        EXPECT_NEAR(color.green, c.green, 5e-5);
        EXPECT_NEAR(color.blue, c.blue, 5e-5);
        EXPECT_EQ(color.alpha, 1.0);
    }
}

// A float widened to double keeps its float rounding, so 0.902f and 0.902 are different doubles.
// Turning the constants into double literals would shift the shades derived from them slightly,
// and the exact comparisons here would fail.
TEST(Palette, ConstantsAreSinglePrecision) {
    const gfx::Color& fg = StyleKitIOS::foregroundColor();
    EXPECT_EQ(fg.red, static_cast<double>(0.902f));
    EXPECT_NE(fg.red, 0.902);
    EXPECT_EQ(fg.green, static_cast<double>(0.89f));
    EXPECT_EQ(StyleKitIOS::customKeyboardIPadColor().blue, static_cast<double>(0.051f));
    // The darker shade is exactly half of the widened constant.
    EXPECT_EQ(StyleKitIOS::foregroundDarkerColor().red, fg.red * 0.5);
    EXPECT_EQ(StyleKitIOS::foregroundDarkerColor().blue, fg.blue * 0.5);
}

// Red, green and blue are multiplied by 1 - 0.5, while alpha also gains the amount: 0.5 * 0.5 +
// 0.5 = 0.75. An alpha of 1 stays put, since 1 * 0.8 + 0.2 = 1.
TEST(Palette, DarkeningMovesAlphaTowardOpaque) {
    const gfx::Color c = StyleKitIOS::darkened({0.8, 0.4, 0.2, 0.5}, 0.5);
    EXPECT_EQ(c, gfx::Color::rgba(0.4, 0.2, 0.1, 0.75));
    EXPECT_EQ(StyleKitIOS::darkened({1, 1, 1, 1}, 0.2).alpha, 1.0);
}

TEST(Palette, SeparatorKeepsTheCellsHueAndSaturationAtBrightnessPointThree) {
    const gfx::Hsba cell = StyleKitIOS::tableViewCellBackgroundColor().toHsba();
    const gfx::Hsba separator = StyleKitIOS::tableViewCellSeparatorColor().toHsba();
    // The looser tolerances here are for figures rounded to three decimals. The separator is
    // compared with the cell's computed values instead, so only the error of converting to RGB and
    // back has to fit in 1e-9.
    EXPECT_NEAR(cell.hue, 0.585, 5e-4);
    EXPECT_NEAR(cell.saturation, 0.235, 5e-4);
    EXPECT_NEAR(separator.hue, cell.hue, 1e-9);
    EXPECT_NEAR(separator.saturation, cell.saturation, 1e-9);
    EXPECT_NEAR(separator.brightness, 0.3, 1e-12);
}

// With equal channels the spread between largest and smallest is zero, so hue and saturation have
// nothing to divide by and must come out as 0. Alpha 0.25 has to survive the trip through HSB
// unchanged.
TEST(Palette, HueOfAGreyIsZeroAndItsBrightnessChangeStaysGrey) {
    gfx::Hsba grey = gfx::Color::rgba(0.5, 0.5, 0.5, 0.25).toHsba();
    EXPECT_EQ(grey.hue, 0.0);
    EXPECT_EQ(grey.saturation, 0.0);
    grey.brightness = 0.3;
    EXPECT_EQ(gfx::Color::fromHsba(grey), gfx::Color::rgba(0.3, 0.3, 0.3, 0.25));
}

TEST(Palette, OnlyTheBlueGlassIsTranslucent) {
    const std::vector<const gfx::Color& (*)()> all = {
        &StyleKitIOS::foregroundColor,
        &StyleKitIOS::foregroundDarkColor,
        &StyleKitIOS::foregroundDarkerColor,
        &StyleKitIOS::foregroundDarkestColor,
        &StyleKitIOS::mainTintColor,
        &StyleKitIOS::mainTintDarkColor,
        &StyleKitIOS::mainTintDarkerColor,
        &StyleKitIOS::mainTintLightDesatColor,
        &StyleKitIOS::mainTintDarkSatColor,
        &StyleKitIOS::mainTintDisabledColor,
        &StyleKitIOS::mainTintDarkDesatColor,
        &StyleKitIOS::backgroundColor,
        &StyleKitIOS::backgroundDarkColor,
        &StyleKitIOS::textFieldBackgroundColor,
        &StyleKitIOS::tableViewCellBackgroundColor,
        &StyleKitIOS::tableViewCellDarkBackgroundColor,
        &StyleKitIOS::tableViewCellSelectedBackgroundColor,
        &StyleKitIOS::tableViewCellSeparatorColor,
        &StyleKitIOS::tableViewCellDetailTextColor,
        &StyleKitIOS::tableViewSectionHeaderColor,
        &StyleKitIOS::tableViewSectionHeaderTextColor,
        &StyleKitIOS::defaultSongBackgroundColor,
        &StyleKitIOS::chordDiagramsBackgroundColor,
        &StyleKitIOS::blueGlassColor,
        &StyleKitIOS::playerControlsGradientTopColor,
        &StyleKitIOS::playerControlsGradientBottomColor,
        &StyleKitIOS::glassTableViewSeparatorColor,
        &StyleKitIOS::customKeyboardIPhoneColor,
        &StyleKitIOS::customKeyboardIPadColor,
    };
    // The list is kept by hand, so a colour added to it needs this number raised as well.
    ASSERT_EQ(all.size(), 29U);
    int translucent = 0;
    for (const auto getter : all) {
        translucent += getter().alpha < 1.0 ? 1 : 0;
        // The same shared value every time, through either kit.
        EXPECT_EQ(&getter(), &getter());
    }
    // A count of one, together with the blue glass alpha of 0.95 below, proves that the glass is
    // the translucent one without naming it inside the loop.
    EXPECT_EQ(translucent, 1);
    EXPECT_EQ(StyleKitIOS::blueGlassColor().alpha, static_cast<double>(0.95f));
    EXPECT_EQ(&StyleKit::backgroundColor(), &StyleKitIOS::backgroundColor());
}

TEST(Gradient, TitleBarRunsFromDarkDesatToBackground) {
    const auto& stops = StyleKitIOS::titleBarGradient().stops();
    ASSERT_EQ(stops.size(), 2U);
    EXPECT_EQ(stops[0], (PCGradient::Stop{StyleKitIOS::mainTintDarkDesatColor(), 0.0}));
    EXPECT_EQ(stops[1], (PCGradient::Stop{StyleKitIOS::backgroundColor(), 1.0}));
    // Equal addresses mean both kits hand out one gradient object, not two with equal stops.
    EXPECT_EQ(&StyleKitIOS::titleBarGradient(), &StyleKit::titleBarGradient());
}

TEST(Gradient, StartingAndEndingColoursSitAtZeroAndOne) {
    const PCGradient g = PCGradient::gradientWithStartingColor({1, 0, 0, 1}, {0, 0, 1, 1});
    ASSERT_EQ(g.stops().size(), 2U);
    EXPECT_EQ(g.stops()[0].location, 0.0);
    EXPECT_EQ(g.stops()[1].location, 1.0);
}

// The factory's result is tested for presence before use. Two colours with one location give
// nothing, and so do two empty lists although their lengths agree. A valid middle location is kept
// as given: 0.3 is not respaced to 0.5.
TEST(Gradient, MismatchedLocationsMakeNoGradient) {
    EXPECT_FALSE(PCGradient::gradientWithColors({{1, 0, 0, 1}, {0, 0, 1, 1}}, {0.0}));
    EXPECT_FALSE(PCGradient::gradientWithColors({}, {}));
    const auto three = PCGradient::gradientWithColors({{}, {}, {}}, {0.0, 0.3, 1.0});
    ASSERT_TRUE(three);
    EXPECT_EQ(three->stops()[1].location, 0.3);
}

TEST(Shadow, SetGivesTheCanvasTheOffsetAsHeldUntilRestore) {
    gfx::RecordingCanvas canvas;
    const auto glow =
        ui::kit::Shadow::shadowWithColor(StyleKitIOS::mainTintColor(), {0.1, -0.1}, 5);
    // The shadow belongs to the canvas state, so the save must come before set() for the restore
    // to take the glow away again.
    canvas.save();
    glow.set(canvas);
    EXPECT_EQ(canvas.state().shadow.offset, (gfx::Size{0.1, -0.1}));  // not (0.1, 0.1)
    EXPECT_EQ(canvas.state().shadow.blurRadius, 5);
    EXPECT_EQ(canvas.state().shadow.color, StyleKitIOS::mainTintColor());
    canvas.restore();
    EXPECT_FALSE(canvas.state().shadow.isVisible());
}

TEST(Gradient, PaintsThroughTheCanvas) {
    const PCGradient g = PCGradient::gradientWithStartingColor({1, 0, 0, 1}, {0, 0, 1, 1});
    gfx::RecordingCanvas canvas;
    canvas.drawLinearGradient(g.linear({8, 9.5}, {28, 9.5}));
    ASSERT_EQ(canvas.entries().size(), 1U);
    EXPECT_EQ(canvas.entries()[0].gradient.gradient, g.cgGradient());
    // linear() was given just the two end points, so None is what a caller gets without asking for
    // the colours to run on past them.
    EXPECT_EQ(canvas.entries()[0].gradient.extend, gfx::GradientExtend::None);
}

}  // namespace
