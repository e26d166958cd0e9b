/*
 * Checks the bar line, the measure highlight and the repeat signs. The first two are drawn on a
 * RecordingCanvas and their fills compared with plain rectangles. The repeat signs are mostly
 * checked as outlines: repeatBar looks one up by direction and set, contours splits its paths, and
 * the points are compared in coordinates from 0 to 1, before a frame scales them. The final test
 * draws the signs to see that the flags pick the right colour and set.
 */
#include "glyphs/glyph_kit.h"
#include "glyphs/notation_artwork.h"
#include "notation_test_support.h"

#include "gfx/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using K = glyphs::ZuzaDazazIzi;
using namespace notation_test;
using glyphs::notation::Family;
using glyphs::notation::findNotationOutline;

TEST(BarLine, RoundsTheSizeHalfUpAndKeepsTheOrigin) {
    struct Case {
        const char* name;
        gfx::Rect frame;
        gfx::Rect filled;
    };
    // Only the size is rounded, and a half goes up: 0.5 becomes 1, 2.5 becomes 3 and 0.49 becomes
    // 0. A negative size is turned round before rounding: x 20 with width -2.5 becomes x 17.5 with
    // width 2.5, then 3, and y 10 with height -4.4 becomes y 5.6 with height 4.
    const Case cases[] = {
        {"fractional origin", {10.25, 4.75, 1.4, 33.0}, {10.25, 4.75, 1, 33}},
        {"half rounds up", {0, 0, 0.5, 2.5}, {0, 0, 1, 3}},
        {"just under a half", {3, 3, 0.49, 10}, {3, 3, 0, 10}},
        {"negative size", {20, 10, -2.5, -4.4}, {17.5, 5.6, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::RecordingCanvas canvas;
        K::drawBarLine(canvas, c.frame, false);
        // One fill is expected even where the width has rounded to 0.
        ASSERT_EQ(canvas.fills().size(), 1u);
        // The expected origin is narrowed to float because a value such as 5.6 differs between
        // float and double. The rounded sizes are small whole numbers, which are the same in both.
        const gfx::Rect expected{static_cast<float>(c.filled.x), static_cast<float>(c.filled.y),
                                 c.filled.width, c.filled.height};
        EXPECT_EQ(gfx::RecordingCanvas::formatPath(canvas.fills()[0].path),
                  gfx::RecordingCanvas::formatPath(gfx::Path::rect(expected)));
    }
}

TEST(BarLine, ColourComesFromTheWhiteFlagAlone) {
    for (const bool white : {false, true}) {
        gfx::RecordingCanvas canvas;
        // This colour is neither black nor white and is half transparent, so both its components
        // and its alpha have to be replaced.
        canvas.setFillColor(gfx::Color::rgba(0.2, 0.4, 0.6, 0.5));
        K::drawBarLine(canvas, {0, 0, 2, 40}, white);
        ASSERT_EQ(canvas.fills().size(), 1u);
        EXPECT_EQ(canvas.fills()[0].state.fillColor,
                  white ? K::stdWhiteColor() : K::stdBlackColor());
        // Nothing saved, clipped or transformed; the colour stays set afterwards.
        EXPECT_EQ(canvas.saveDepth(), 0);
        EXPECT_FALSE(canvas.state().clip.has_value());
        EXPECT_EQ(canvas.state().fillColor, white ? K::stdWhiteColor() : K::stdBlackColor());
    }
}

TEST(MeasureHighlight, FillsInTheGivenColourUnchanged) {
    gfx::RecordingCanvas canvas;
    // The blend mode is set by the caller and has to reach the fill, which shows that the
    // highlight applies none of its own.
    canvas.setBlendMode(gfx::BlendMode::Darken);
    const gfx::Color translucent = K::chorusTextBackgroundColor();
    K::drawMeasureHighlight(canvas, {5.5, 6.25, 40.4, 20.6}, translucent);
    ASSERT_EQ(canvas.fills().size(), 1u);
    EXPECT_EQ(canvas.fills()[0].state.fillColor, translucent);
    EXPECT_EQ(canvas.fills()[0].state.blendMode, gfx::BlendMode::Darken);
    // The size rounds as for the bar line, 40.4 to 40 and 20.6 to 21. The origin 5.5, 6.25 is
    // exact in float as well as double, so the paths can be compared directly.
    EXPECT_EQ(canvas.fills()[0].path, gfx::Path::rect({5.5, 6.25, 40, 21}));
    EXPECT_EQ(canvas.state().blendMode, gfx::BlendMode::Darken);
}

// Regression: with no colour the box used to fill in whatever colour the last glyph left.
TEST(MeasureHighlight, WithoutAColourDrawsNothing) {
    gfx::RecordingCanvas canvas;
    K::drawBarLine(canvas, {0, 0, 2, 40}, true);
    // Drops the bar line's own entries, so that whatever is found below comes from the highlight.
    canvas.clear();
    K::drawMeasureHighlight(canvas, {0, 0, 40, 40}, std::nullopt);
    EXPECT_TRUE(canvas.entries().empty());
}

TEST(BarSymbols, NonFiniteFrameDrawsNothing) {
    const double nan = std::nan("");
    const gfx::Rect frames[] = {{nan, 0, 10, 10}, {0, 0, INFINITY, 10}, {0, 0, 10, nan}};
    for (const gfx::Rect& frame : frames) {
        gfx::RecordingCanvas canvas;
        K::drawBarLine(canvas, frame, false);
        // A real colour is passed here, so an empty result is due to the frame and not to a
        // missing colour.
        K::drawMeasureHighlight(canvas, frame, K::mainTintColor());
        K::drawSymbolBarLineRepeatOpen(canvas, frame, false, true, 0);
        EXPECT_TRUE(canvas.fills().empty());
    }
}

std::vector<gfx::Point> points(std::initializer_list<std::pair<double, double>> list) {
    std::vector<gfx::Point> out;
    for (const auto& [x, y] : list) {
        out.push_back({x, y});
    }
    return out;
}

// The bar path's vertices, opening sign; the closing sign is its mirror image.
const std::vector<gfx::Point> kOpenBar = points({{0, 0.1375},
                                                 {0, 0.8625},
                                                 {0.3, 0.8625},
                                                 {0.3, 0.6125},
                                                 {0.175, 0.6125},
                                                 {0.175, 0.39167},
                                                 {0.3, 0.39167},
                                                 {0.3, 0.1375}});

// Works on its own copy and maps x to 1 - x, so 0.3 becomes 0.7 while y stays the same. The
// vertices keep their order, which reverses the direction in which the outline runs; an expected
// list must follow that order too.
std::vector<gfx::Point> mirrored(std::vector<gfx::Point> v) {
    for (gfx::Point& p : v) {
        p.x = 1 - p.x;
    }
    return v;
}

// Finds the outline of one repeat sign. A missing one is reported as a failure here, and the
// caller then gets an empty outline, which is static so that the reference outlives the call.
const glyphs::notation::NotationOutline& repeatBar(bool open, bool hand) {
    const auto* o =
        findNotationOutline(Family::Symbols, open ? "repeat_bar_open" : "repeat_bar_close", hand);
    EXPECT_NE(o, nullptr);
    static const glyphs::notation::NotationOutline empty;
    return o ? *o : empty;
}

TEST(RepeatBarLine, BarPathIsTheSameInBothSets) {
    for (const bool open : {true, false}) {
        for (const bool hand : {false, true}) {
            SCOPED_TRACE(open ? "open" : "close");
            SCOPED_TRACE(hand ? "hand" : "standard");
            const auto& o = repeatBar(open, hand);
            // Path 0 holds the wings and the dots, path 1 the bar; the tests below rely on this
            // order.
            ASSERT_EQ(o.paths.size(), 2u);
            const auto bar = contours(o.paths[1]);
            ASSERT_EQ(bar.size(), 1u);
            EXPECT_EQ(bar[0].curves, 0);
            EXPECT_TRUE(bar[0].closed);
            std::vector<gfx::Point> vertices = bar[0].onCurve;
            // A closed contour may repeat its first vertex at the end. The ninth point is dropped
            // only when it equals the first, so both ways of closing compare with the same eight
            // vertices.
            if (vertices.size() > 8 && vertices.back() == vertices.front()) {
                vertices.pop_back();
            }
            EXPECT_EQ(vertices, open ? kOpenBar : mirrored(kOpenBar));
        }
    }
}

TEST(RepeatBarLine, StandardWingsAreTheStatedQuadrilaterals) {
    // In the standard set the wings come first, lower then upper, and the dots follow as contours
    // 2 and 3.
    const auto open = contours(repeatBar(true, false).paths[0]);
    const auto close = contours(repeatBar(false, false).paths[0]);
    ASSERT_EQ(open.size(), 4u);
    ASSERT_EQ(close.size(), 4u);
    EXPECT_EQ(open[0].onCurve,
              points({{0, 0.8625}, {0.55, 0.95417}, {0.9, 0.95417}, {0.3, 0.85417}}));
    EXPECT_EQ(open[1].onCurve,
              points({{0, 0.1375}, {0.55, 0.04583}, {0.9, 0.04583}, {0.3, 0.14583}}));
    // The closing wings are written out and not derived with mirrored, because this one is not an
    // exact mirror image: its last vertex has y 0.85 where the opening sign has 0.85417.
    EXPECT_EQ(close[0].onCurve,
              points({{1, 0.8625}, {0.45, 0.95417}, {0.1, 0.95417}, {0.7, 0.85}}));
    EXPECT_EQ(close[1].onCurve,
              points({{1, 0.1375}, {0.45, 0.04583}, {0.1, 0.04583}, {0.7, 0.14583}}));
}

TEST(RepeatBarLine, StandardDotsAreOvalsInTheirBoxes) {
    struct Case {
        bool open;
        int index;
        Box box;
    };
    // Index 2 is the upper dot and 3 the lower. A box is 0.35 wide and 0.05833 high, which looks
    // flat but comes out round in a frame six times as high as wide: at 20/3 by 40 both sides are
    // about 2.33.
    const Case cases[] = {{true, 2, {0.225, 0.41667, 0.575, 0.475}},
                          {true, 3, {0.225, 0.52917, 0.575, 0.5875}},
                          {false, 2, {0.425, 0.41667, 0.775, 0.475}},
                          {false, 3, {0.425, 0.52917, 0.775, 0.5875}}};
    for (const Case& c : cases) {
        const auto cs = contours(repeatBar(c.open, false).paths[0]);
        const Contour& dot = cs[static_cast<size_t>(c.index)];
        EXPECT_EQ(dot.curves, 4);
        // The boxes are stated to five decimals, so the measured one is rounded to match.
        EXPECT_EQ(rounded(boxOf(dot.onCurve), 5), c.box);
        // Starts at the point farthest from the bar, then runs through the top.
        EXPECT_DOUBLE_EQ(dot.onCurve[0].x, c.open ? c.box.x1 : c.box.x0);
        EXPECT_NEAR(dot.onCurve[1].y, c.box.y0, 1e-9);
    }
}

TEST(RepeatBarLine, HandWrittenShapesKeepTheirCountsExtentsAndRelations) {
    const auto open = contours(repeatBar(true, true).paths[0]);
    const auto close = contours(repeatBar(false, true).paths[0]);
    ASSERT_EQ(open.size(), 4u);
    ASSERT_EQ(close.size(), 4u);
    // The hand-written set orders its contours differently from the standard one: upper dot, lower
    // dot, upper wing, lower wing. The checks on i < 2 below depend on it.
    const Box openBoxes[] = {{0.247, 0.421, 0.554, 0.471},
                             {0.247, 0.533, 0.554, 0.584},
                             {0, 0.03, 0.701, 0.149},
                             {0, 0.847, 0.701, 0.966}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Contour& o = open[static_cast<size_t>(i)];
        const Contour& c = close[static_cast<size_t>(i)];
        EXPECT_EQ(rounded(boxOf(o.onCurve), 3), openBoxes[i]);
        EXPECT_EQ(o.curves, i < 2 ? 10 : 7);
        EXPECT_EQ(o.lines, i < 2 ? 0 : 2);
        // The points are compared in pairs, so both signs need the same number, in the same order.
        ASSERT_EQ(o.onCurve.size(), c.onCurve.size());
        for (size_t k = 0; k < o.onCurve.size(); ++k) {
            if (i < 2) {  // dots move right by 0.2
                EXPECT_NEAR(c.onCurve[k].x, o.onCurve[k].x + 0.2, 1e-5);
                EXPECT_NEAR(c.onCurve[k].y, o.onCurve[k].y, 1e-9);
            } else {  // wings mirror
                EXPECT_NEAR(c.onCurve[k].x, 1 - o.onCurve[k].x, 1e-5);
            }
        }
    }
    // The lower dot is the upper one moved down by 0.11265: the bottom edge at 0.471 lands on
    // 0.58365, the 0.584 in the table.
    for (size_t k = 0; k < open[0].onCurve.size(); ++k) {
        EXPECT_NEAR(open[1].onCurve[k].y, open[0].onCurve[k].y + 0.11265, 1.5e-5);
    }
    // The lower wing is the upper one flipped about y = 0.497915, half of 0.99583, and so not
    // quite about the middle: 0.149 goes to 0.84683 and 0.03 to 0.96583.
    for (size_t k = 0; k < open[2].onCurve.size(); ++k) {
        EXPECT_NEAR(open[3].onCurve[k].y, 0.99583 - open[2].onCurve[k].y, 1.5e-5);
    }
}

TEST(RepeatBarLine, ColourAndSetFollowTheFlags) {
    struct Case {
        bool white;
        bool highlight;
        float font;
        bool hand;
    };
    // Fonts 2, 3, 4 and 7 and the near misses 5.999 and 6.5 must all pick the standard set, so a
    // range test or rounding in place of the exact match would show up here.
    const Case cases[] = {{false, false, 0, false},    {true, false, 2, false},
                          {false, true, 3, false},     {true, true, 4, false},
                          {false, false, 7, false},    {false, false, 5.999f, false},
                          {false, false, 6.5f, false}, {true, true, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        for (const bool open : {true, false}) {
            gfx::RecordingCanvas canvas;
            const gfx::Rect frame{10, 20, 20.0 / 3, 40};
            open ? K::drawSymbolBarLineRepeatOpen(canvas, frame, c.white, c.highlight, c.font)
                 : K::drawSymbolBarLineRepeatClose(canvas, frame, c.white, c.highlight, c.font);
            const auto fills = canvas.fills();
            // Each of the outline's two paths is filled separately, and both fills must carry the
            // colour.
            ASSERT_EQ(fills.size(), 2u);
            const gfx::Color expected = c.highlight ? K::highlightSymbolsColor()
                                        : c.white   ? K::stdWhiteColor()
                                                    : K::stdBlackColor();
            EXPECT_EQ(fills[0].state.fillColor, expected);
            EXPECT_EQ(fills[1].state.fillColor, expected);
            // The set decides the subpath order: standard lower wing first (4 lines),
            // hand-written upper dot first (curves only).
            const auto first = contours(fills[0].path);
            EXPECT_EQ(first[0].lines == 0, c.hand);
            EXPECT_EQ(canvas.saveDepth(), 0);
        }
    }
}

}  // namespace
