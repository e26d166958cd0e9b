/*
 * Checks the stored outlines of the rehearsal, navigation and editor marks against stated contour
 * counts, windings, fill rules and extents, then checks what the drawing methods record on a
 * canvas. An outline is looked up by family, name and set, split into subpaths by contours() and
 * flattened by polygons(). Both helpers keep path order, so one index names the same subpath in
 * each. The constant tables hold the expected values and tests loop over them under a trace that
 * names the row. Tests that draw use a fresh recording canvas, so no test depends on another.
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

// A failed lookup is recorded with EXPECT because gtest's ASSERT macros need a function that
// returns void. The static empty outline gives the caller a reference that stays valid for the
// whole run.
const glyphs::notation::NotationOutline& outline(Family family, const char* name, bool hand) {
    static const glyphs::notation::NotationOutline empty;
    const auto* o = findNotationOutline(family, name, hand);
    EXPECT_NE(o, nullptr) << name;
    return o != nullptr ? *o : empty;
}

// One row per letter and set. The length of `roles` doubles as the expected contour count: "cLX"
// means three subpaths, stored as counter, letter, box.
struct RehearsalCase {
    const char* name;
    bool hand;
    // Contour roles in drawing order: 'L' letter (or stroke) counter-clockwise, 'c' counter
    // clockwise, 'X' the box, clockwise from the top-right corner.
    const char* roles;
    Box letter;  // extent of the letter contours, two decimals
};

// Standard rows end in 'X' because the box is part of the same path. Hand rows have no 'X', since
// their frame is a separate outline, "hand_frame", checked further down.
const RehearsalCase kRehearsal[] = {
    {"rehearsal_A", false, "cLX", {0.12, 0.11, 0.89, 0.89}},
    {"rehearsal_A", true, "Lc", {0.24, 0.18, 0.77, 0.82}},
    {"rehearsal_B", false, "ccLX", {0.22, 0.11, 0.82, 0.89}},
    {"rehearsal_B", true, "Lcc", {0.22, 0.18, 0.78, 0.82}},
    {"rehearsal_C", false, "LX", {0.16, 0.11, 0.84, 0.89}},
    {"rehearsal_C", true, "L", {0.2, 0.18, 0.8, 0.82}},
    {"rehearsal_D", false, "cLX", {0.17, 0.11, 0.86, 0.89}},
    {"rehearsal_D", true, "Lc", {0.23, 0.18, 0.78, 0.82}},
    {"rehearsal_V", false, "LX", {0.12, 0.11, 0.89, 0.89}},
    {"rehearsal_V", true, "L", {0.23, 0.18, 0.8, 0.82}},
    {"rehearsal_In", false, "LLLX", {0.09, 0.11, 0.92, 0.89}},
    {"rehearsal_In", true, "LL", {0.19, 0.18, 0.81, 0.82}},
};

TEST(RehearsalMark, ContoursDirectionsAndExtents) {
    for (const RehearsalCase& c : kRehearsal) {
        SCOPED_TRACE(std::string(c.name) + (c.hand ? " hand" : " standard"));
        const auto& o = outline(Family::Rehearsal, c.name, c.hand);
        ASSERT_EQ(o.paths.size(), 1u);
        EXPECT_EQ(o.rule, gfx::FillRule::NonZero);
        const auto cs = contours(o.paths[0]);
        const auto polys = polygons(o.paths[0]);
        ASSERT_EQ(cs.size(), std::strlen(c.roles));
        std::vector<Contour> letter;
        for (size_t i = 0; i < cs.size(); ++i) {
            const char role = c.roles[i];
            EXPECT_TRUE(cs[i].closed);
            if (role == 'X') {
                // The first on-curve point is the subpath's move, so this pins the start corner as
                // well as the shape. Both comparisons are exact, so the box must sit on 0 and 1
                // with no rounding.
                EXPECT_EQ(cs[i].onCurve.front(), (gfx::Point{1, 0}));
                EXPECT_EQ(boxOf(cs[i].onCurve), (Box{0, 0, 1, 1}));
            } else {
                letter.push_back(cs[i]);
            }
            // One comparison covers all three roles: 'L' must run counter-clockwise, while 'c' and
            // 'X' must both run clockwise.
            EXPECT_EQ(counterClockwiseOnScreen(polys[i]), role == 'L') << i;
        }
        // Counters were collected together with the letter, so a counter reaching beyond its
        // letter would also change this box.
        EXPECT_EQ(rounded(boxOf(letter), 2), c.letter);
    }
}

// Under the non-zero rule the windings add up. A clockwise subpath counts +1 and a
// counter-clockwise one -1. In the standard set a point in a counter gets box +1, letter -1,
// counter +1, which is 1 and painted, while the letter's own strokes get 0 and stay open. Without
// the box, a hand counter gets -1 +1 = 0 and is open. Reversing any one subpath would break this.
TEST(RehearsalMark, StandardLetterIsCutOutAndCountersFilledHandLetterTheReverse) {
    for (const char* name : {"rehearsal_A", "rehearsal_B", "rehearsal_D"}) {
        for (const bool hand : {false, true}) {
            SCOPED_TRACE(std::string(name) + (hand ? " hand" : " standard"));
            const auto& o = outline(Family::Rehearsal, name, hand);
            const auto polys = polygons(o.paths[0]);
            const auto cs = contours(o.paths[0]);
            for (size_t i = 0; i < cs.size(); ++i) {
                // Counters are found by their clockwise direction. The box is clockwise too, so it
                // is excluded by its exact extent, which lets one loop serve both sets.
                if (!counterClockwiseOnScreen(polys[i]) &&
                    boxOf(cs[i].onCurve) != Box{0, 0, 1, 1}) {
                    // A counter: painted with the box in the standard set, open in the hand set.
                    EXPECT_EQ(painted(o.paths[0], o.rule, centroid(polys[i])), !hand);
                }
            }
            // This point lies left of and above the letters listed here, whose extents start at
            // 0.12 and 0.11 or later. Only the box can paint it.
            EXPECT_EQ(painted(o.paths[0], o.rule, {0.03, 0.03}), !hand);
        }
    }
}

// The widths sit on either side of a rounding step: 20.4 must become 20 and 20.5 must become 21.
// Font 0 gives one fill, the letter alone, and font 6 adds the frame ring as a second fill.
TEST(RehearsalMark, HandFrameFollowsTheRoundedFrameAndOnlyTheHandSet) {
    struct Case {
        double width;
        double expectedWidth;
    };
    for (const Case c : {Case{20.4, 20}, Case{20.5, 21}}) {
        for (const float font : {0.0f, 6.0f}) {
            gfx::RecordingCanvas canvas;
            K::drawRehearsalLetterA(canvas, {10.3, 5.6, c.width, 24}, false, true, font);
            EXPECT_EQ(canvas.saveDepth(), 0);
            const auto fills = canvas.fills();
            ASSERT_EQ(fills.size(), font == 6.0f ? 2u : 1u);
            for (const auto& f : fills) {
                EXPECT_EQ(f.state.fillColor, K::highlightSymbolsColor());
            }
            bool clipped = false;
            for (const auto& e : canvas.entries()) {
                if (e.kind == gfx::RecordingCanvas::Kind::Clip) {
                    clipped = true;
                    // The clip keeps the unrounded origin, 10.3 and 5.6, and takes only its size
                    // from the rounded frame. The origin is compared as float, the size exactly.
                    EXPECT_FLOAT_EQ(e.args[0], 10.3f);
                    EXPECT_FLOAT_EQ(e.args[1], 5.6f);
                    EXPECT_EQ(e.args[2], c.expectedWidth);
                    EXPECT_EQ(e.args[3], 24);
                }
            }
            EXPECT_TRUE(clipped);
            if (font == 6.0f) {  // the frame ring spans the rounded width
                // Subpath 1 of the ring is its outer edge, stored 64 units wide. In device space
                // it must measure the rounded width, so for a frame 20.5 wide those 64 units span
                // 21.
                const Box ring = boxOf(contours(fills[1].devicePath())[1].onCurve);
                EXPECT_NEAR(ring.x1 - ring.x0, c.expectedWidth, 1e-4);
            }
        }
    }
    gfx::RecordingCanvas canvas;
    // A font value of 5 must leave the canvas without fills, because the frame belongs to the hand
    // set alone.
    K::drawHandFrame(canvas, true, false, 5);
    EXPECT_TRUE(canvas.fills().empty());
    const auto& ring = outline(Family::Rehearsal, "hand_frame", true);
    const auto cs = contours(ring.paths[0]);
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_EQ(rounded(boxOf(cs[0].onCurve), 1), (Box{6.5, 10.9, 57.7, 61.0}));
    EXPECT_EQ(rounded(boxOf(cs[1].onCurve), 1), (Box{0, 0, 64, 72}));
    const auto polys = polygons(ring.paths[0]);
    // Inner and outer edge run in opposite directions, so the middle of the ring sums to 0 and
    // stays open. The point (32, 5) lies above the inner edge, which starts at 10.9, so only the
    // outer edge surrounds it and it is painted.
    EXPECT_FALSE(counterClockwiseOnScreen(polys[0]));
    EXPECT_TRUE(counterClockwiseOnScreen(polys[1]));
    EXPECT_FALSE(painted(ring.paths[0], ring.rule, {32, 36}));
    EXPECT_TRUE(painted(ring.paths[0], ring.rule, {32, 5}));
}

// Subpath order matters here: the silhouette comes first, then free-standing dots, then the
// enclosed areas. With `contours` 5 and `enclosed` 2, as for the hand segno, index 0 is the
// silhouette, 1 and 2 are dots, and 3 and 4 are open areas.
struct NavigationCase {
    const char* name;
    bool hand;
    gfx::FillRule rule;
    int contours;
    int enclosed;  // the last `enclosed` contours are open areas inside the silhouette
    Box extent;
};

const NavigationCase kNavigation[] = {
    {"segno", false, gfx::FillRule::EvenOdd, 3, 0, {0.08, 0.06, 0.93, 0.9}},
    {"segno", true, gfx::FillRule::EvenOdd, 5, 2, {0.08, 0.03, 0.91, 0.96}},
    {"coda", false, gfx::FillRule::EvenOdd, 5, 4, {0, 0.06, 1, 0.94}},
    {"coda", true, gfx::FillRule::EvenOdd, 5, 4, {0, 0.03, 1, 0.97}},
    {"fermata", false, gfx::FillRule::NonZero, 2, 0, {0.09, 0.29, 0.89, 0.79}},
    {"fermata", true, gfx::FillRule::EvenOdd, 2, 0, {0.13, 0.25, 0.81, 0.86}},
};

TEST(NavigationSign, RuleContoursExtentsAndOpenAreas) {
    for (const NavigationCase& c : kNavigation) {
        SCOPED_TRACE(std::string(c.name) + (c.hand ? " hand" : " standard"));
        const auto& o = outline(Family::Navigation, c.name, c.hand);
        ASSERT_EQ(o.paths.size(), 1u);
        EXPECT_EQ(o.rule, c.rule);
        const auto cs = contours(o.paths[0]);
        const auto polys = polygons(o.paths[0]);
        ASSERT_EQ(static_cast<int>(cs.size()), c.contours);
        EXPECT_EQ(rounded(boxOf(cs), 2), c.extent);
        const bool silhouetteCcw = counterClockwiseOnScreen(polys[0]);
        for (int i = c.contours - c.enclosed; i < c.contours; ++i) {
            const auto& poly = polys[static_cast<size_t>(i)];
            // An enclosed area wound against the silhouette sums to zero with it, so it would stay
            // open under the non-zero rule as well as under the even-odd rule these rows state.
            EXPECT_NE(counterClockwiseOnScreen(poly), silhouetteCcw) << i;
            EXPECT_FALSE(painted(o.paths[0], o.rule, centroid(poly))) << i;
        }
        // For the coda 5 - 4 = 1, so this loop has nothing to visit. For the segno it visits the
        // two dots and for the fermata the single one.
        for (int i = 1; i < c.contours - c.enclosed; ++i) {  // free-standing dots are painted
            EXPECT_TRUE(painted(o.paths[0], o.rule, centroid(polys[static_cast<size_t>(i)])));
        }
    }
}

// Dots are picked by index, so reordering the subpaths of an outline breaks this test even when
// the drawing looks the same.
TEST(NavigationSign, DotsAndBarsWhereTheChartExpectsThem) {
    const auto segno = contours(outline(Family::Navigation, "segno", false).paths[0]);
    EXPECT_EQ(rounded(boxOf(segno[1].onCurve), 2), (Box{0.77, 0.31, 0.93, 0.43}));
    EXPECT_EQ(rounded(boxOf(segno[2].onCurve), 2), (Box{0.09, 0.53, 0.25, 0.65}));
    const auto hand = contours(outline(Family::Navigation, "segno", true).paths[0]);
    EXPECT_EQ(rounded(boxOf(hand[1].onCurve), 2), (Box{0.72, 0.29, 0.91, 0.4}));
    EXPECT_EQ(rounded(boxOf(hand[2].onCurve), 2), (Box{0.08, 0.56, 0.26, 0.67}));
    for (const bool h : {false, true}) {  // the coda's bar reaches both side edges exactly
        const Box b = boxOf(contours(outline(Family::Navigation, "coda", h).paths[0]));
        EXPECT_EQ(b.x0, 0);
        EXPECT_EQ(b.x1, 1);
    }
    const auto fermata = contours(outline(Family::Navigation, "fermata", false).paths[0]);
    EXPECT_EQ(rounded(boxOf(fermata[1].onCurve), 2), (Box{0.42, 0.65, 0.56, 0.79}));
    // With y growing downward, y1 is the lower edge: the standard dot rests on the same base line
    // as the arc. The hand dot ends at 0.82, above that sign's full extent of 0.86.
    EXPECT_NEAR(boxOf(fermata[1].onCurve).y1, boxOf(fermata[0].onCurve).y1, 1e-9);
    const auto handFermata = contours(outline(Family::Navigation, "fermata", true).paths[0]);
    EXPECT_EQ(rounded(boxOf(handFermata[1].onCurve), 2), (Box{0.39, 0.63, 0.54, 0.82}));
}

// The third argument stays true throughout, so the colour check shows that highlight takes
// precedence over white. Only a font of exactly 6 selects the hand set; 6.5 and 7 fall back to the
// standard one. The set shows in the recorded path: the segno has 3 or 5 contours, and the fermata
// changes its fill rule.
TEST(NavigationSign, FlagsPickColourAndSet) {
    using Fn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, bool, float);
    const std::pair<const char*, Fn> methods[] = {
        {"segno", &K::drawSegno}, {"coda", &K::drawCoda}, {"fermata", &K::drawFermata}};
    for (const auto& [name, fn] : methods) {
        for (const float font : {0.0f, 2.0f, 3.0f, 4.0f, 6.0f, 6.5f, 7.0f}) {
            for (const bool highlight : {false, true}) {
                gfx::RecordingCanvas canvas;
                fn(canvas, {0, 0, 14, 18}, true, highlight, font);
                const auto fills = canvas.fills();
                ASSERT_EQ(fills.size(), 1u);
                EXPECT_EQ(fills[0].state.fillColor,
                          highlight ? K::highlightSymbolsColor() : K::stdWhiteColor());
                const auto& o = outline(Family::Navigation, name, font == 6.0f);
                EXPECT_EQ(fills[0].rule, o.rule);
                EXPECT_EQ(contours(fills[0].path).size(), contours(o.paths[0]).size());
            }
        }
    }
}

// Drawing into a unit frame keeps the recorded path in the outline's own 0 to 1 coordinates, so
// the stated bottoms can be compared directly. The three vertical-space marks share top and side
// edges and differ in how far down they reach.
TEST(EditorMarks, EditorColourAndTheirShapes) {
    using Fn = void (*)(gfx::Canvas&, const gfx::Rect&);
    struct Case {
        const char* name;
        Fn fn;
        double bottom;
        size_t contours;
    };
    const Case cases[] = {{"size_normal", &K::drawSizeNormal, 1, 1},
                          {"size_small", &K::drawSizeSmall, 1, 1},
                          {"vertical_space_1", &K::drawVerticalSpace1, 0.52247, 1},
                          {"vertical_space_2", &K::drawVerticalSpace2, 0.77528, 1},
                          {"vertical_space_3", &K::drawVerticalSpace3, 1, 1},
                          {"end_symbol", &K::drawEndSymbol, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::RecordingCanvas canvas;
        c.fn(canvas, {0, 0, 1, 1});
        const auto fills = canvas.fills();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].state.fillColor, K::editorColor());
        EXPECT_EQ(fills[0].rule, gfx::FillRule::NonZero);
        const auto cs = contours(fills[0].path);
        ASSERT_EQ(cs.size(), c.contours);
        const Box b = boxOf(cs);
        EXPECT_FLOAT_EQ(b.y0, 0);
        EXPECT_FLOAT_EQ(b.y1, c.bottom);
        EXPECT_FLOAT_EQ(b.x0, 0);
        EXPECT_FLOAT_EQ(b.x1, 1);
    }
    const auto n = contours(outline(Family::Editor, "size_normal", false).paths[0]);
    EXPECT_EQ(n[0].curves, 0);
    const auto& end = outline(Family::Editor, "end_symbol", false);
    const auto polys = polygons(end.paths[0]);
    // Subpaths 2 and 3 are the D's counter and its outline. They must run in opposite directions,
    // or the non-zero rule would fill the counter.
    EXPECT_NE(counterClockwiseOnScreen(polys[2]), counterClockwiseOnScreen(polys[3]));
    EXPECT_FALSE(painted(end.paths[0], end.rule, centroid(polys[2])));  // the D's counter
}

TEST(EditorMarks, VerticalSpaceArrowsShareTheirStem) {
    for (const char* name : {"vertical_space_1", "vertical_space_2", "vertical_space_3"}) {
        const auto& o = outline(Family::Editor, name, false);
        const auto cs = contours(o.paths[0]);
        // The stem leaves the top edge between 0.39286 and 0.60714 of the width.
        std::vector<double> top;
        // Only points exactly on y = 0 are collected, and they are sorted because the path may
        // meet them in either order. Exactly two are allowed, so a start point on the top edge
        // must not be repeated by a final line. The values mirror each other around 0.5, since
        // 0.39286 + 0.60714 = 1.
        for (const gfx::Point& p : cs[0].onCurve) {
            if (p.y == 0) {
                top.push_back(p.x);
            }
        }
        std::sort(top.begin(), top.end());
        ASSERT_EQ(top.size(), 2u) << name;
        EXPECT_EQ(top[0], 0.39286);
        EXPECT_EQ(top[1], 0.60714);
        // Just below the top edge, the middle of the width lies in the stem and 0.2 lies left of
        // it, so the second point must be open.
        EXPECT_TRUE(painted(o.paths[0], o.rule, {0.5, 0.05}));
        EXPECT_FALSE(painted(o.paths[0], o.rule, {0.2, 0.05}));
    }
}

}  // namespace
