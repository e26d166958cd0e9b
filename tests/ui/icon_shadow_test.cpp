#include "ui/kit/icon_images.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

// Pixel probes of the icons' glows and drop shadows: a glow shows as a tinted halo where
// the icon without it paints nothing, a drop shadow as a dark one cast up and to the
// right by its offset, and icons whose rule has neither cast nothing.

namespace {

using ui::kit::IconArgs;
using ui::kit::IconImageRow;
using ui::kit::IconImages;

constexpr double kScale = 4;

QImage draw(const char* name, const IconArgs& args = {}) {
    const IconImageRow* row = IconImages::find(name);
    EXPECT_NE(row, nullptr) << name;
    return row != nullptr ? IconImages::render(*row, args, kScale) : QImage();
}

struct Halo {
    int pixels = 0;  // painted in `shown`, untouched in `bare`
    double red = 0;
    double green = 0;
    double blue = 0;
};

// What `shown` paints outside everything `bare` paints, with its mean colour.
Halo haloOf(const QImage& shown, const QImage& bare) {
    Halo halo;
    if (shown.size() != bare.size()) {
        ADD_FAILURE() << "sizes differ";
        return halo;
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor s = shown.pixelColor(x, y);
            if (s.alpha() >= 8 && bare.pixelColor(x, y).alpha() == 0) {
                ++halo.pixels;
                halo.red += s.redF();
                halo.green += s.greenF();
                halo.blue += s.blueF();
            }
        }
    }
    if (halo.pixels > 0) {
        halo.red /= halo.pixels;
        halo.green /= halo.pixels;
        halo.blue /= halo.pixels;
    }
    return halo;
}

// The coverage of the two images, pixel for pixel (colours aside).
bool sameCoverage(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixelColor(x, y).alpha() != b.pixelColor(x, y).alpha()) {
                return false;
            }
        }
    }
    return true;
}

struct GlowCase {
    const char* name;
    QImage shown;
    QImage bare;  // the same shapes without the glow
};

// Each glow twin against its plain drawer, each always-glowing or lit icon against its
// unlit form: an accent-tinted halo of some size.
TEST(IconShadows, GlowsCastAnAccentHaloOutsideTheirShapes) {
    const IconArgs glowOnly{false, true, {}};
    const IconArgs plain{false, false, {}};
    const IconArgs selectedTab{true, false, {}};
    const GlowCase cases[] = {
        {"play", draw("PlayIconGlow"), draw("PlayIcon")},
        {"stop (no layer)", draw("StopIconGlow"), draw("StopIcon")},
        {"practice", draw("PracticeIconGlow"), draw("PracticeIcon")},
        {"mixer", draw("MixerIconGlow"), draw("MixerIcon")},
        {"small metronome", draw("MetronomeIconSmallGlow"), draw("MetronomeIconSmall")},
        {"small treble clef", draw("TrebleClefIconSmallGlow"), draw("TrebleClefIconSmall")},
        {"piano glow", draw("PianoIcon", glowOnly), draw("PianoIcon", plain)},
        {"guitar neck glow", draw("GuitarNeckIcon", glowOnly), draw("GuitarNeckIcon", plain)},
        {"scales glow", draw("ScalesIcon", glowOnly), draw("ScalesIcon", plain)},
        {"ukulele glow", draw("UkuleleNeckIcon", glowOnly), draw("UkuleleNeckIcon", plain)},
        {"more tab", draw("MoreTabIcon", selectedTab), draw("MoreTabIcon", plain)},
        {"songs tab", draw("SongsTabIcon", selectedTab), draw("SongsTabIcon", plain)},
        {"playlists tab", draw("PlaylistsTabIcon", selectedTab), draw("PlaylistsTabIcon", plain)},
        {"count-in dot lit", draw("CountInDot", {true, false, {0, 0, 20, 20}}),
         draw("CountInDot", {false, false, {0, 0, 20, 20}})},
    };
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Halo halo = haloOf(c.shown, c.bare);
        EXPECT_GT(halo.pixels, 40);
        EXPECT_GT(halo.blue, halo.red + 0.1) << "the halo takes the accent";
    }
}

// The looping icon always glows: its halo reaches well past its strokes.
TEST(IconShadows, LoopingIconAlwaysGlows) {
    const QImage image = draw("LoopingIcon");
    ASSERT_FALSE(image.isNull());
    // Two points above the top run (y 8.5) the canvas is lit, though nothing is drawn.
    const QColor above =
        image.pixelColor(static_cast<int>(18 * kScale), static_cast<int>(6.5 * kScale));
    EXPECT_GT(above.alpha(), 0);
    EXPECT_GT(above.blueF(), above.redF());
    // Far off in the corner nothing shows.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

// Where a rule has no shadow, the variants differ in colour alone.
TEST(IconShadows, NoShadowWhereTheRuleHasNone) {
    const IconArgs on{true, false, {}};
    const IconArgs off{false, false, {}};
    struct Case {
        const char* name;
        QImage a;
        QImage b;
    };
    const Case cases[] = {
        {"forums tab selected", draw("ForumsTabIcon", on), draw("ForumsTabIcon", off)},
        {"piano selected without glow", draw("PianoIcon", on), draw("PianoIcon", off)},
        {"ukulele selected without glow", draw("UkuleleNeckIcon", on),
         draw("UkuleleNeckIcon", off)},
        {"number system selected", draw("NumberSystemIcon", on), draw("NumberSystemIcon", off)},
        {"share light", draw("ShareIconLight"), draw("ShareIcon")},
        {"practice light", draw("PracticeIconLight"), draw("PracticeIcon")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameCoverage(c.a, c.b));
    }
}

// The chart handles cast a dark shadow, offset (0.1, -0.1): a little more of it to the
// right and above than to the left and below.
TEST(IconShadows, SelectionHandlesCastADarkShadowUpAndRight) {
    constexpr double kClose = 20;  // pixels a point, so the tenth of a point shows
    const IconImageRow* row = IconImages::find("SelectionDot30");
    ASSERT_NE(row, nullptr);
    const QImage image = IconImages::render(*row, {}, kClose);
    // The dot fills (4, 4, 22, 22); probe one point outside it on each side.
    const auto at = [&image](double x, double y) {
        return image.pixelColor(static_cast<int>(x * kClose), static_cast<int>(y * kClose));
    };
    const QColor right = at(27, 15), left = at(3, 15), top = at(15, 3), bottom = at(15, 27);
    for (const QColor& c : {right, left, top, bottom}) {
        EXPECT_GT(c.alpha(), 0);
        EXPECT_LT(c.blueF(), 0.2) << "black, not the accent";
    }
    EXPECT_GT(right.alpha(), left.alpha());
    EXPECT_GT(top.alpha(), bottom.alpha());
    // The play-selection button's shadow lies outside its rounded rectangle (2, 2, 42, 36).
    const QImage button = draw("PlaySelectionIcon");
    const QColor outside =
        button.pixelColor(static_cast<int>(23 * kScale), static_cast<int>(0.8 * kScale));
    EXPECT_GT(outside.alpha(), 0);
    EXPECT_LT(outside.blueF(), 0.2);
}

}  // namespace
