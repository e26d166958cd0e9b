/*
 * Checks the time signatures and endings, which are put together from smaller components, each
 * drawn inside its own clip rectangle. The placements helper runs one composite and turns the
 * recorded clips and scales into a list in drawing order, which the tests compare with worked-out
 * rectangles. Further tests look up the components by member name, follow the highlight colour
 * through to each fill, and compare the outlines of single components in their own coordinates.
 */
#include "glyphs/notation_composites.h"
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
using glyphs::notation::NotationComponent;

using CompositeFn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, bool, float);

// The clip rectangles a composite sets, in order, and the scale applied in each.
struct Placed {
    gfx::Rect clip;
    double scaleX = 0;
    double scaleY = 0;
};

// Draws fn without white or highlight at font 0, so it sees the standard set only.
std::vector<Placed> placements(CompositeFn fn, const gfx::Rect& frame) {
    gfx::RecordingCanvas canvas;
    fn(canvas, frame, false, false, 0);
    EXPECT_EQ(canvas.saveDepth(), 0);
    std::vector<Placed> out;
    for (const auto& e : canvas.entries()) {
        if (e.kind == gfx::RecordingCanvas::Kind::Clip) {
            out.push_back({{e.args[0], e.args[1], e.args[2], e.args[3]}});
        } else if (e.kind == gfx::RecordingCanvas::Kind::Scale && !out.empty()) {
            out.back().scaleX = e.args[0];
            out.back().scaleY = e.args[1];
        }
    }
    return out;
}

TEST(TimeSignature, PlacementsInTheGivenFrame) {
    const gfx::Rect frame{100, 50, 25, 90};
    const auto plain = placements(&K::drawTimeSignature44, frame);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].clip, (gfx::Rect{100, 105, 24, 41}));  // denominator
    EXPECT_EQ(plain[1].clip, (gfx::Rect{100, 50, 24, 41}));   // numerator
    EXPECT_EQ(plain[2].clip, (gfx::Rect{100, 96, 25, 5}));    // fraction line
    EXPECT_FLOAT_EQ(plain[1].scaleX, 24.0f / 43.0f);
    EXPECT_FLOAT_EQ(plain[1].scaleY, 41.0f / 68.0f);
    EXPECT_FLOAT_EQ(plain[2].scaleX, 25.0f / 48.0f);
    EXPECT_FLOAT_EQ(plain[2].scaleY, 5.0f / 9.0f);

    const auto twelve = placements(&K::drawTimeSignature12, frame);
    ASSERT_EQ(twelve.size(), 4u);
    EXPECT_EQ(twelve[0].clip, (gfx::Rect{100, 105, 24, 41}));
    // The two numerator digits share the frame's width of 25: the 1 takes 11 from x 100, and the 2
    // starts at 111 and takes 14. The 1 is divided by 30 and not 43, as its own canvas is
    // narrower.
    EXPECT_EQ(twelve[1].clip, (gfx::Rect{100, 50, 11, 41}));
    EXPECT_FLOAT_EQ(twelve[1].scaleX, 11.0f / 30.0f);
    EXPECT_EQ(twelve[2].clip, (gfx::Rect{100, 96, 25, 5}));
    EXPECT_EQ(twelve[3].clip, (gfx::Rect{111, 50, 14, 41}));
    EXPECT_FLOAT_EQ(twelve[3].scaleX, 14.0f / 43.0f);
}

TEST(TimeSignature, MembersPlaceTheirDigits) {
    // Member, then its components in drawing order: digits, "/" for the fraction line.
    const std::pair<const char*, const char*> members[] = {
        {"TimeSignature44", "44/"}, {"TimeSignature34", "43/"},  {"TimeSignature24", "42/"},
        {"TimeSignature54", "45/"}, {"TimeSignature64", "46/"},  {"TimeSignature74", "47/"},
        {"TimeSignature38", "83/"}, {"TimeSignature58", "85/"},  {"TimeSignature68", "86/"},
        {"TimeSignature78", "87/"}, {"TimeSignature98", "89/"},  {"TimeSignature22", "22/"},
        {"TimeSignature32", "23/"}, {"TimeSignature12", "81/2"},
    };
    for (const auto& [member, expected] : members) {
        std::string got;
        for (const auto& p : glyphs::notation::compositePlacements(QString::fromLatin1(member))) {
            // The digit components must keep consecutive enum values starting with 1 at value 0,
            // so value 3 is written as '4'. Since the denominator comes first, TimeSignature34
            // reads "43/", and in TimeSignature12 the 2 follows the fraction line, giving "81/2".
            got += p.component == NotationComponent::FractionLine
                       ? '/'
                       : static_cast<char>('1' + static_cast<int>(p.component));
        }
        EXPECT_EQ(got, expected) << member;
    }
}

TEST(Ending, PlacementsInTheGivenFrames) {
    struct Case {
        CompositeFn fn;
        gfx::Rect frame;
        std::vector<gfx::Rect> clips;  // bracket, dot, numeral
    };
    // The second frame is one sixth of the first, and its numbers fit a rounding of edges, not of
    // sizes. The dot of ending 1 runs from 46/6 = 7.67 to 61/6 = 10.17, so from 8 to 10, and is 2
    // high although 15/6 is 2.5. Across, 44/6 = 7.33 and 59/6 = 9.83 give 7 to 10, a width of 3.
    // Ending 0 has a bracket only.
    const Case cases[] = {
        {&K::drawEnding1, {0, 0, 300, 60}, {{0, 0, 300, 60}, {44, 46, 15, 15}, {18, 14, 20, 46}}},
        {&K::drawEnding2, {0, 0, 300, 60}, {{0, 0, 300, 60}, {56, 46, 15, 15}, {20, 13, 30, 47}}},
        {&K::drawEnding3, {0, 0, 300, 60}, {{0, 0, 300, 60}, {56, 46, 15, 15}, {20, 13, 30, 47}}},
        {&K::drawEnding1, {0, 0, 50, 10}, {{0, 0, 50, 10}, {7, 8, 3, 2}, {3, 2, 3, 8}}},
        {&K::drawEnding2, {0, 0, 50, 10}, {{0, 0, 50, 10}, {9, 8, 3, 2}, {3, 2, 5, 8}}},
        {&K::drawEnding3, {0, 0, 50, 10}, {{0, 0, 50, 10}, {9, 8, 3, 2}, {3, 2, 5, 8}}},
        {&K::drawEnding0, {0, 0, 50, 10}, {{0, 0, 50, 10}}},
    };
    for (const Case& c : cases) {
        const auto got = placements(c.fn, c.frame);
        ASSERT_EQ(got.size(), c.clips.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].clip, c.clips[i]) << i;
        }
    }
    // Drawn at its own size, the bracket is unscaled.
    EXPECT_EQ(placements(&K::drawEnding1, {0, 0, 300, 60})[0].scaleX, 1);
}

TEST(Composites, HighlightReachesEveryComponent) {
    // One composite of each kind, in both the standard and the hand-written set, since each
    // component has to be handed the flag.
    for (const CompositeFn fn : {&K::drawTimeSignature12, &K::drawEnding2}) {
        for (const float font : {0.0f, 6.0f}) {
            gfx::RecordingCanvas canvas;
            fn(canvas, {3, 4, 50, 30}, false, true, font);
            ASSERT_FALSE(canvas.fills().empty());
            for (const auto& f : canvas.fills()) {
                EXPECT_EQ(f.state.fillColor, K::highlightSymbolsColor());
            }
            EXPECT_EQ(canvas.saveDepth(), 0);
            // The canvas began without a clip, so one left behind by a component would be seen
            // here.
            EXPECT_FALSE(canvas.state().clip.has_value());
        }
    }
}

TEST(Components, StandardOutlinesAreTheStatedShapes) {
    gfx::RecordingCanvas canvas;
    // Components take no frame and draw in their own coordinates. Each adds exactly one fill, so
    // the fills below are in the order of these calls: line, bracket, dot.
    K::drawTimeSignatureFractionLine(canvas, true, false, 0);
    K::drawEndingTemplate(canvas, true, false, 0);
    K::drawDot(canvas, true, false, 0);
    const auto fills = canvas.fills();
    ASSERT_EQ(fills.size(), 3u);
    const auto line = contours(fills[0].path);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].curves, 0);
    EXPECT_EQ(boxOf(line[0].onCurve), (Box{0, 1, 48, 9}));
    EXPECT_EQ(line[0].onCurve.size(), 4u);
    const auto bracket = contours(fills[1].path);
    ASSERT_EQ(bracket.size(), 1u);
    // The top bar tapers slightly, from 8 thick at the left leg to 7 at the right end.
    EXPECT_EQ(bracket[0].onCurve,
              (std::vector<gfx::Point>{{8, 8}, {8, 60}, {0, 60}, {0, 0}, {300, 0}, {300, 7}}));
    const auto dot = contours(fills[2].path);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].curves, 4);
    EXPECT_EQ(boxOf(dot[0].onCurve), (Box{2, 2, 13, 13}));
    for (const auto& f : fills) {
        EXPECT_EQ(f.rule, gfx::FillRule::NonZero);
        EXPECT_EQ(f.state.fillColor, K::stdWhiteColor());
    }
}

TEST(Components, HandWrittenOutlinesFitTheirCanvases) {
    gfx::RecordingCanvas canvas;
    K::drawTimeSignatureFractionLine(canvas, false, false, 6);
    K::drawEndingTemplate(canvas, false, false, 6);
    K::drawDot(canvas, false, false, 6);
    const auto fills = canvas.fills();
    ASSERT_EQ(fills.size(), 3u);
    const auto line = contours(fills[0].path);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].curves, 6);
    EXPECT_EQ(line[0].lines, 0);
    // The box is taken over allPoints and not onCurve, because a curve can bulge past its on-curve
    // points but stays within the hull of its control points.
    const Box lineBox = boxOf(line[0].allPoints);
    EXPECT_EQ(lineBox.x0, 0);
    EXPECT_EQ(lineBox.x1, 48);
    EXPECT_GE(lineBox.y0, 0);
    EXPECT_LE(lineBox.y1, 9);
    // The fill rule is part of the artwork: the hand-written bracket uses even-odd, while the
    // standard one uses non-zero.
    EXPECT_EQ(fills[1].rule, gfx::FillRule::EvenOdd);
    const auto bracket = contours(fills[1].path);
    ASSERT_EQ(bracket.size(), 1u);
    EXPECT_EQ(bracket[0].lines, 0);
    EXPECT_EQ(boxOf(bracket[0].allPoints), (Box{0, 0, 300, 60}));
    EXPECT_EQ(fills[2].rule, gfx::FillRule::NonZero);
    const auto dot = contours(fills[2].path);
    ASSERT_EQ(dot.size(), 1u);
    // The hand-written dot mixes curves and lines, unlike the standard oval of four curves.
    EXPECT_GT(dot[0].curves, 0);
    EXPECT_GT(dot[0].lines, 0);
    const Box dotBox = boxOf(dot[0].allPoints);
    EXPECT_GE(dotBox.x0, 0);
    EXPECT_GE(dotBox.y0, 0);
    EXPECT_LE(dotBox.x1, 15);
    EXPECT_LE(dotBox.y1, 15);
}

}  // namespace
