/*
 * Checks the colours, the flags and the handling of frames that the kit's drawing functions have
 * in common. Most tests draw on a new RecordingCanvas and then read back its recorded fills and
 * graphics state, so no pixels are compared. The KitMethods loops take their subjects from
 * glyphs::kitMethods(), which means a method added to that table is tested here too, and one that
 * fills in a colour of its own has to be added to the fixedColour list.
 */
#include "glyphs/glyph_kit.h"
#include "glyphs/kit_registry.h"

#include "gfx/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using K = glyphs::ZuzaDazazIzi;

TEST(Palette, ColoursInTheirDefinedValues) {
    EXPECT_EQ(K::mainTintColor(), (gfx::Color{0.58, 0.835, 1, 1}));
    EXPECT_EQ(K::stdWhiteColor(), (gfx::Color{1, 1, 1, 1}));
    EXPECT_EQ(K::stdBlackColor(), (gfx::Color{0, 0, 0, 1}));
    EXPECT_EQ(K::yellowHighlight(), (gfx::Color{0.949, 1, 0, 0.561}));
    EXPECT_EQ(K::chorusTextBackgroundColor(), (gfx::Color{0, 0, 0, 0.6}));
    EXPECT_EQ(K::highlightSymbolsColor(), (gfx::Color{0.898, 0.157, 0.09, 1}));
    EXPECT_EQ(K::editorSelctionColor(), (gfx::Color{0.58, 0.835, 1, 0.5}));
    // The green is written to five decimals, so the tolerance is half a unit in the fifth one.
    EXPECT_NEAR(K::editorColor().red, 0, 1e-9);
    EXPECT_NEAR(K::editorColor().green, 0.60714, 5e-6);
    EXPECT_NEAR(K::editorColor().blue, 1, 1e-9);
    EXPECT_EQ(K::editorColor().alpha, 1);
}

TEST(Flags, OnlyExactlySixIsHandwritten) {
    struct Case {
        float font;
        bool hand;
    };
    // The match is exact, with no tolerance: 5.999f and 6.001f sit close on either side of 6 and
    // both give false. NaN equals nothing, so it gives false as well.
    const Case cases[] = {{6.0f, true},
                          {5.999f, false},
                          {6.001f, false},
                          {0.0f, false},
                          {6.5f, false},
                          {7.0f, false},
                          {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        EXPECT_EQ(K::isHandwritten(c.font), c.hand);
    }
}

TEST(Flags, FillColourTable) {
    struct Case {
        bool white;
        bool highlight;
        gfx::Color expected;
    };
    // The highlight takes precedence over white: with both set, the last row expects the highlight
    // colour.
    const Case cases[] = {{false, false, K::stdBlackColor()},
                          {true, false, K::stdWhiteColor()},
                          {false, true, K::highlightSymbolsColor()},
                          {true, true, K::highlightSymbolsColor()}};
    for (const Case& c : cases) {
        gfx::RecordingCanvas canvas;
        K::drawTimeSignature7(canvas, c.white, c.highlight, 0);
        const auto fills = canvas.fills();
        // Without this check a method that fills nothing would pass, because the loop below would
        // have nothing to compare.
        ASSERT_FALSE(fills.empty());
        for (const auto& f : fills) {
            EXPECT_EQ(f.state.fillColor, c.expected);
        }
    }
}

std::vector<gfx::RecordingCanvas::Entry> fillsOf(const glyphs::KitMethod& m,
                                                 const glyphs::GlyphFlags& flags) {
    gfx::RecordingCanvas canvas;
    m.draw(canvas, {3.5, 7.25, 136, 136}, flags);
    return canvas.fills();
}

// Every method leaves the transformation and the clip as it found them, whatever flags.
TEST(KitMethods, LeaveTheCanvasStateBalanced) {
    // An empty table would let the loop pass without testing a method.
    ASSERT_FALSE(glyphs::kitMethods().empty());
    for (const glyphs::KitMethod& m : glyphs::kitMethods()) {
        SCOPED_TRACE(m.name.toStdString());
        for (const bool white : {false, true}) {
            for (const float font : {0.0f, 6.0f}) {
                gfx::RecordingCanvas canvas;
                // The canvas starts with a translation and a clip of its own, so a method that
                // resets the state to defaults instead of restoring it is caught.
                canvas.translate(5, 6);
                canvas.clipToRect({0, 0, 500, 500});
                const gfx::GraphicsState before = canvas.state();
                // The last flag follows white, so the two change together and each method runs
                // with four combinations.
                const glyphs::GlyphFlags flags{white, false, font, white};
                if (m.drawOnCanvas) {
                    m.drawOnCanvas(canvas, flags);
                } else {
                    m.draw(canvas, {3.5, 7.25, 136, 136}, flags);
                }
                // The fill colour is left out of these comparisons, because a method may leave its
                // colour set.
                EXPECT_EQ(canvas.saveDepth(), 0);
                EXPECT_EQ(canvas.state().transform, before.transform);
                EXPECT_EQ(canvas.state().clip, before.clip);
                EXPECT_EQ(canvas.state().blendMode, before.blendMode);
                // The hand frame of the rehearsal marks exists only in the hand-written set.
                const bool drawsNothing = m.name == QLatin1String("drawHandFrame") && font != 6.0f;
                // This is an equality, so it works both ways: drawHandFrame must fill nothing at
                // font 0 and something at 6, and the other methods must fill something at both.
                EXPECT_EQ(canvas.fills().empty(), drawsNothing);
            }
        }
    }
}

TEST(KitMethods, WhiteChangesOnlyTheColour) {
    for (const glyphs::KitMethod& m : glyphs::kitMethods()) {
        // These fill in a colour of their own: editorColor or the colour they are given.
        static const QStringList fixedColour = {
            QStringLiteral("drawChordRootInvisible"), QStringLiteral("drawMeasureHighlight"),
            QStringLiteral("drawSizeNormal"),         QStringLiteral("drawSizeSmall"),
            QStringLiteral("drawVerticalSpace1"),     QStringLiteral("drawVerticalSpace2"),
            QStringLiteral("drawVerticalSpace3"),     QStringLiteral("drawEndSymbol")};
        if (fixedColour.contains(m.name)) {
            continue;
        }
        SCOPED_TRACE(m.name.toStdString());
        const auto black = fillsOf(m, {false, false, 0, false});
        const auto white = fillsOf(m, {true, false, 0, false});
        // The loop indexes both lists with the same i, so a difference in length has to stop the
        // test here.
        ASSERT_EQ(black.size(), white.size());
        for (size_t i = 0; i < black.size(); ++i) {
            EXPECT_EQ(black[i].devicePath(), white[i].devicePath());
            EXPECT_EQ(white[i].state.fillColor, K::stdWhiteColor());
        }
    }
}

TEST(KitMethods, NonFiniteFrameDrawsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const gfx::Rect frame : {gfx::Rect{nan, 0, 10, 10}, gfx::Rect{0, 0, inf, 10}}) {
        for (const glyphs::KitMethod& m : glyphs::kitMethods()) {
            // Methods drawn through drawOnCanvas take no frame, so there is no bad one to give
            // them.
            if (m.drawOnCanvas) {
                continue;
            }
            SCOPED_TRACE(m.name.toStdString());
            gfx::RecordingCanvas canvas;
            m.draw(canvas, frame, {});
            EXPECT_TRUE(canvas.fills().empty());
        }
    }
}

TEST(KitMethods, MeasureHighlightNeedsAColour) {
    gfx::RecordingCanvas canvas;
    // A colour is already set, so a call without one would have something to fill with if it went
    // ahead.
    canvas.setFillColor({0.1, 0.2, 0.3, 1});
    K::drawMeasureHighlight(canvas, {0, 0, 10, 10}, std::nullopt);
    EXPECT_TRUE(canvas.fills().empty());
    K::drawMeasureHighlight(canvas, {0, 0, 10, 10}, K::mainTintColor());
    // The count is one only because the call with std::nullopt added no fill, so entry 0 belongs
    // to the second call.
    ASSERT_EQ(canvas.fills().size(), 1u);
    EXPECT_EQ(canvas.fills()[0].state.fillColor, K::mainTintColor());
}

TEST(KitMethods, QualityCodesAreTheSixtyOne) {
    EXPECT_EQ(K::qualityCodes().size(), 61u);
    gfx::RecordingCanvas canvas;
    EXPECT_FALSE(K::drawChordQualityForCode(canvas, "maj7", {0, 0, 10, 10}, false, 0, false));
    // An unknown code must leave no record at all, so this looks at entries(), which also holds
    // clips and scales, and not just at fills().
    EXPECT_TRUE(canvas.entries().empty());
}

}  // namespace
