/*
 * Checks the measure-repeat and no-chord outlines point by point, then checks that the drawing
 * methods place those same outlines in a frame. symbol() fetches an outline, requires a single
 * path with the non-zero rule and returns its subpaths. The shape tests then compare points,
 * segment counts and extents by subpath index, so the stored order is part of what they fix. The
 * last test compares recorded paths with stored ones, relying on the shape tests for the stored
 * values themselves.
 */
#include "glyphs/glyph_kit.h"
#include "glyphs/notation_artwork.h"
#include "notation_test_support.h"

#include "gfx/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

using K = glyphs::ZuzaDazazIzi;
using namespace notation_test;
using glyphs::notation::Family;
using glyphs::notation::findNotationOutline;

// Returns an empty list when the outline is missing or does not have exactly one path. Callers
// therefore assert the number of subpaths before they index into the result.
std::vector<Contour> symbol(const char* name, bool hand) {
    const auto* o = findNotationOutline(Family::Symbols, name, hand);
    EXPECT_NE(o, nullptr) << name;
    if (o == nullptr || o->paths.size() != 1) {
        ADD_FAILURE() << name << ": one path expected";
        return {};
    }
    EXPECT_EQ(o->rule, gfx::FillRule::NonZero);
    return contours(o->paths[0]);
}

// Builds the expected on-curve points in path order. They are compared exactly, so the start
// point, the direction and every decimal must match the stored outline.
std::vector<gfx::Point> pts(std::initializer_list<std::pair<double, double>> list) {
    std::vector<gfx::Point> out;
    for (const auto& [x, y] : list) {
        out.push_back({x, y});
    }
    return out;
}

// An oval drawn as four quarter arcs: its centre and half axes from the on-curve points.
void expectOval(const Contour& c, double cx, double cy, double rx, double ry) {
    // Four curves and no line mean the oval closes on its last arc. Quarter arcs end at the
    // extremes of the oval, so the box of the end points gives the centre and half axes: 0.2333
    // with half axis 0.075 spans 0.1583 to 0.3083 in x.
    EXPECT_EQ(c.curves, 4);
    EXPECT_EQ(c.lines, 0);
    const Box b = boxOf(c.onCurve);
    EXPECT_NEAR((b.x0 + b.x1) / 2, cx, 1e-5);
    EXPECT_NEAR((b.y0 + b.y1) / 2, cy, 1e-5);
    EXPECT_NEAR((b.x1 - b.x0) / 2, rx, 1e-5);
    EXPECT_NEAR((b.y1 - b.y0) / 2, ry, 1e-5);
}

// The two signs store their parts in different orders: the one-bar sign has its slash first and
// then the dots, the two-bar sign has both dots first and then the slashes. In both, the upper
// left dot comes before the lower right one.
TEST(MeasureRepeat, StandardSignsHaveTheStatedSlashesAndDots) {
    const auto single = symbol("single_repeat", false);
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[0].onCurve, pts({{0.02083, 1}, {0.81667, 0}, {0.98333, 0}, {0.19583, 1}}));
    expectOval(single[1], 0.2333, 0.2618, 0.075, 0.0942);
    expectOval(single[2], 0.79163, 0.75395, 0.075, 0.0942);

    const auto two = symbol("double_repeat", false);
    ASSERT_EQ(two.size(), 4u);
    expectOval(two[0], 0.1765, 0.2105, 0.0756, 0.0947);
    expectOval(two[1], 0.83196, 0.79997, 0.0756, 0.0947);
    EXPECT_EQ(two[2].onCurve, pts({{0.58824, 0}, {0, 1}, {0.14286, 1}, {0.7395, 0}}));
    EXPECT_EQ(two[3].onCurve, pts({{1, 0}, {0.40336, 1}, {0.2521, 1}, {0.85714, 0}}));
    // The two-bar sign touches all four edges, the one-bar sign the top and bottom only.
    EXPECT_EQ(boxOf(two), (Box{0, 0, 1, 1}));
    EXPECT_EQ(rounded(boxOf(single), 3), (Box{0.021, 0, 0.983, 1}));
}

// In the hand set the slash is subpath 0, followed by the lower right blob and then the upper left
// one, the reverse of the standard dot order. The two-bar sign adds its second slash at the end.
TEST(MeasureRepeat, HandWrittenSubpathsKeepTheirCurvesAndExtents) {
    struct Case {
        const char* name;
        int index;
        int curves;
        Box box;
    };
    const Case cases[] = {
        {"single_repeat", 0, 7, {0.107, 0, 0.887, 1}},
        {"single_repeat", 1, 5, {0.648, 0.576, 0.902, 0.911}},
        {"single_repeat", 2, 6, {0.168, 0.013, 0.404, 0.344}},
        {"double_repeat", 0, 7, {0.007, 0, 0.696, 0.885}},
        {"double_repeat", 1, 5, {0.74, 0.576, 0.994, 0.911}},
        {"double_repeat", 2, 6, {0.01, 0.013, 0.245, 0.344}},
        {"double_repeat", 3, 7, {0.299, 0.104, 0.996, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        const auto cs = symbol(c.name, true);
        ASSERT_EQ(cs.size(), std::string(c.name) == "single_repeat" ? 3u : 4u);
        const Contour& s = cs[static_cast<size_t>(c.index)];
        EXPECT_EQ(s.curves, c.curves);
        EXPECT_EQ(s.lines, 0);
        EXPECT_TRUE(s.closed);
        EXPECT_EQ(rounded(boxOf(s.onCurve), 3), c.box);
        // The curves stay inside the extent of the on-curve points.
        EXPECT_EQ(rounded(boxOf(s.allPoints), 3), c.box);
    }
}

TEST(MeasureRepeat, HandWrittenTwoBarBlobsAreTheOneBarBlobsMoved) {
    const auto one = symbol("single_repeat", true);
    const auto two = symbol("double_repeat", true);
    ASSERT_EQ(one.size(), 3u);
    ASSERT_EQ(two.size(), 4u);
    // Each tuple holds the subpath in the one-bar sign, its partner in the two-bar sign and the
    // shift in x. The lower blob starts at 0.648 and moves by 0.09167 to about 0.740. The
    // tolerance of 1.5e-5 equals the combined error of three values rounded to five decimals; y
    // must not move at all.
    for (const auto& [from, to, dx] : {std::tuple{1, 1, 0.09167}, std::tuple{2, 2, -0.15834}}) {
        const auto& a = one[static_cast<size_t>(from)].allPoints;
        const auto& b = two[static_cast<size_t>(to)].allPoints;
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(b[i].x, a[i].x + dx, 1.5e-5);
            EXPECT_NEAR(b[i].y, a[i].y, 1e-9);
        }
    }
}

// The sets differ in order: the standard one stores C, N, dot after C, dot after N, the hand one
// N, C, dot after N, dot after C. `lines` counts stored line segments only, so an edge implied by
// closing the subpath is not included.
TEST(NoChord, SubpathsHaveTheStatedOrderSegmentsAndExtents) {
    struct Case {
        bool hand;
        int index;
        int lines;
        int curves;
        Box box;
    };
    const Case cases[] = {
        {false, 0, 2, 8, {0.538, 0.155, 0.856, 0.809}},  // C
        {false, 1, 12, 4, {0.044, 0.165, 0.356, 0.8}},   // N
        {false, 2, 0, 4, {0.874, 0.662, 0.981, 0.81}},   // dot after the C
        {false, 3, 0, 4, {0.395, 0.662, 0.503, 0.81}},   // dot after the N
        {true, 0, 1, 17, {0.044, 0.104, 0.422, 0.856}},  // N
        {true, 1, 0, 11, {0.526, 0.099, 0.877, 0.821}},  // C
        {true, 2, 1, 6, {0.444, 0.723, 0.558, 0.896}},   // dot after the N
        {true, 3, 4, 9, {0.885, 0.743, 0.981, 0.865}},   // dot after the C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hand ? "hand " : "standard ") + std::to_string(c.index));
        const auto cs = symbol("no_chord", c.hand);
        ASSERT_EQ(cs.size(), 4u);
        const Contour& s = cs[static_cast<size_t>(c.index)];
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.curves, c.curves);
        EXPECT_EQ(rounded(boxOf(s.onCurve), 3), c.box);
        if (!c.hand) {  // every control point lies in the same box
            EXPECT_EQ(rounded(boxOf(s.allPoints), 3), c.box);
        }
        // Direction is taken from the on-curve points alone, without flattening the curves. All
        // four subpaths run the same way, so none of them cuts a hole in another.
        EXPECT_TRUE(counterClockwiseOnScreen(s.onCurve));
    }
}

TEST(NoChord, DotAfterTheNIsTheOtherDotMovedLeft) {
    const auto cs = symbol("no_chord", false);
    ASSERT_EQ(cs.size(), 4u);
    ASSERT_EQ(cs[2].allPoints.size(), cs[3].allPoints.size());
    // Subpath 2 is the dot after the C and subpath 3 the one after the N, so the difference is
    // positive. The first point sets the shift, and every other point, control points included,
    // must repeat it.
    const double shift = cs[2].allPoints[0].x - cs[3].allPoints[0].x;
    EXPECT_NEAR(shift, 0.478, 0.0005);
    for (size_t i = 0; i < cs[2].allPoints.size(); ++i) {
        EXPECT_NEAR(cs[2].allPoints[i].x - cs[3].allPoints[i].x, shift, 1.5e-5);
    }
}

// The fonts 5.999 and 6.001 show that only exactly 6 picks the hand set.
TEST(FrameSymbols, ColourSetAndFrameMapping) {
    using Fn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, float);
    const std::pair<const char*, Fn> methods[] = {{"single_repeat", &K::drawSymbolSingleRepeat},
                                                  {"double_repeat", &K::drawSymbolDoubleRepeat},
                                                  {"no_chord", &K::drawSymbolNoChord}};
    const float fonts[] = {0, 2, 4, 5.5f, 5.999f, 6, 6.001f, 7};
    for (const auto& [name, fn] : methods) {
        for (const float font : fonts) {
            for (const bool white : {false, true}) {
                SCOPED_TRACE(std::string(name) + " font " + std::to_string(font));
                gfx::RecordingCanvas canvas;
                // Presetting a colour that neither case expects makes the test fail if a method
                // draws without setting its own.
                canvas.setFillColor(K::highlightSymbolsColor());
                // A negative width is read in its standardised form.
                const gfx::Rect frame{130, 10, -40, 16};
                fn(canvas, frame, white, font);
                const auto fills = canvas.fills();
                ASSERT_EQ(fills.size(), 1u);
                EXPECT_EQ(fills[0].state.fillColor,
                          white ? K::stdWhiteColor() : K::stdBlackColor());
                EXPECT_EQ(fills[0].rule, gfx::FillRule::NonZero);
                const auto* o = findNotationOutline(Family::Symbols, name, font == 6.0f);
                ASSERT_NE(o, nullptr);
                const auto drawn = contours(fills[0].path);
                const auto stored = contours(o->paths[0]);
                ASSERT_EQ(drawn.size(), stored.size());
                for (size_t i = 0; i < drawn.size(); ++i) {
                    ASSERT_EQ(drawn[i].allPoints.size(), stored[i].allPoints.size());
                    for (size_t k = 0; k < drawn[i].allPoints.size(); ++k) {
                        // The frame {130, 10, -40, 16} standardises to x = 90 and width 40, so a
                        // stored x of 0.5 must land at 90 + 40 * 0.5 = 110.
                        EXPECT_FLOAT_EQ(drawn[i].allPoints[k].x,
                                        90 + 40 * stored[i].allPoints[k].x);
                        EXPECT_FLOAT_EQ(drawn[i].allPoints[k].y,
                                        10 + 16 * stored[i].allPoints[k].y);
                    }
                }
                // The method must leave the canvas balanced, with no open save and no clip that
                // would affect later drawing.
                EXPECT_EQ(canvas.saveDepth(), 0);
                EXPECT_FALSE(canvas.state().clip.has_value());
            }
        }
    }
}

}  // namespace
