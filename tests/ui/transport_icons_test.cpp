/*
 * Runs icon draw functions against a recording canvas and checks the fills and strokes they leave
 * behind: paths, fill rules, colours and order. A Drawer joins a name and a canvas size to a draw
 * function, and icon_test::paints turns it into the list of recorded paints that most tests
 * inspect. One shared table feeds the general bounds and state check, while the other tests carry
 * their own cases with exact expected geometry. Holes and crossings are probed point by point
 * instead, because what ends up filled depends on winding and fill rule as well as on the path.
 */
#include "ui/kit/icons/transport_icons.h"

#include "icon_test_support.h"
#include "ui/kit/icons/detail/icon_shapes.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit_ios.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfx::FillRule;
using gfx::Path;
using gfx::RecordingCanvas;
using gfx::Rect;
using icon_test::Drawer;
using icon_test::Holes;
using icon_test::Probe;
using ui::kit::StyleKitIOS;
using ui::kit::TransportIcons;

// Each entry gives the icon's canvas size, which the bounds check uses as its limit. Functions
// that take flags are wrapped in lambdas to fit the one-argument signature. Functions that take a
// frame are not listed and have tests of their own below. A new icon gets the bounds and state
// check only once it is added here.
std::vector<Drawer> allDrawers() {
    using T = TransportIcons;
    return {
        {"loopSelection", 46, 40, &T::drawLoopSelectionIcon},
        {"playSelection", 46, 40, &T::drawPlaySelectionIcon},
        {"pause", 30, 26, &T::drawPauseIcon},
        {"play", 30, 26, &T::drawPlayIcon},
        {"playGlow", 30, 26, &T::drawPlayIconGlow},
        {"stop", 36, 30, &T::drawStopIcon},
        {"stopGlow", 36, 30, &T::drawStopIconGlow},
        {"keyBb", 35, 35, &T::drawGlobalTranspositionIconBb},
        {"keyEb", 35, 35, &T::drawGlobalTranspositionIconEb},
        {"keyC", 35, 35, &T::drawGlobalTranspositionIconC},
        {"keyF", 35, 35, &T::drawGlobalTranspositionIconF},
        {"keyG", 35, 35, &T::drawGlobalTranspositionIconG},
        {"handSmall", 20, 20, [](gfx::Canvas& c) { T::drawHandWritingFontIconSmall(c, true); }},
        {"hand", 32, 32, [](gfx::Canvas& c) { T::drawHandWritingFontIcon(c, true); }},
        {"insert", 32, 32, &T::drawEditorInsertIcon},
        {"delete", 32, 32, &T::drawEditorDeleteIcon},
        {"cursorDown", 32, 32, &T::drawEditorCursorDownIcon},
        {"cursorUp", 32, 32, &T::drawEditorCursorUpIcon},
        {"save7", 29, 41, &T::drawSaveToDiskActivityIcon7},
        {"save8", 29, 41, &T::drawSaveToDiskActivityIcon8},
        {"lightBulb", 32, 32, &T::drawLightBulbIcon},
        {"document", 32, 32, &T::drawDocumentIcon},
        {"ukuleleSmall", 20, 20, [](gfx::Canvas& c) { T::drawUkuleleNeckIconSmall(c, false); }},
        {"ukulele", 32, 32, [](gfx::Canvas& c) { T::drawUkuleleNeckIcon(c, true, true); }},
        {"makerLogo", 32, 40, &T::drawBravonixLogo},
        {"makerLogoFull", 200, 41, &T::drawBravonixLogoFull},
        {"productLogo", 300, 300, &T::drawZorviProLogo},
        {"textField", 30, 30, &T::drawTextFieldBackground},
    };
}

// A transcription slip shows up as a shape off its canvas or an unbalanced state.
TEST(TransportIcons, EveryDrawerStaysOnItsCanvasAndRestoresTheState) {
    for (const Drawer& d : allDrawers()) {
        SCOPED_TRACE(d.name);
        // The function is drawn twice: directly onto this canvas to see that every save was
        // matched by a restore, then through icon_test::paints to collect its shapes.
        gfx::RecordingCanvas canvas;
        d.draw(canvas);
        EXPECT_EQ(canvas.saveDepth(), 0);
        const auto paints = icon_test::paints(d);
        // Without this an icon that draws nothing would pass, as the loop below would have nothing
        // to check.
        ASSERT_FALSE(paints.empty());
        for (const auto& e : paints) {
            // A Bezier curve stays within the hull of its control points, so this box is at least
            // as large as the curve's own. A stray control point fails the test even if the
            // visible curve stays on the canvas.
            const Rect box = e.devicePath().controlBounds();
            EXPECT_GE(box.minX(), -0.01);
            EXPECT_GE(box.minY(), -0.01);
            EXPECT_LE(box.maxX(), d.width + 0.01);
            EXPECT_LE(box.maxY(), d.height + 0.01);
        }
    }
}

// The same kind of flag leads to different colours: true gives the tint on the 32 pt hand but
// black on the 20 pt one. For the large ukulele neck only the first flag matters to the colour;
// with just the second set it keeps the foreground colour.
TEST(TransportIcons, FlagsPickTheirColours) {
    const gfx::Color tint = StyleKitIOS::mainTintColor();
    const gfx::Color fore = StyleKitIOS::foregroundColor();
    const gfx::Color black = gfx::Color::rgba(0, 0, 0, 1);
    using T = TransportIcons;
    struct Case {
        Drawer drawer;
        gfx::Color color;
    };
    const Case cases[] = {
        {{"hand selected", 32, 32, [](gfx::Canvas& c) { T::drawHandWritingFontIcon(c, true); }},
         tint},
        {{"hand", 32, 32, [](gfx::Canvas& c) { T::drawHandWritingFontIcon(c, false); }}, fore},
        {{"hand small dark", 20, 20,
          [](gfx::Canvas& c) { T::drawHandWritingFontIconSmall(c, true); }},
         black},
        {{"hand small", 20, 20, [](gfx::Canvas& c) { T::drawHandWritingFontIconSmall(c, false); }},
         fore},
        {{"uke small dark", 20, 20, [](gfx::Canvas& c) { T::drawUkuleleNeckIconSmall(c, true); }},
         black},
        {{"uke small", 20, 20, [](gfx::Canvas& c) { T::drawUkuleleNeckIconSmall(c, false); }},
         fore},
        {{"uke glow only", 32, 32, [](gfx::Canvas& c) { T::drawUkuleleNeckIcon(c, false, true); }},
         fore},
        {{"uke selected only", 32, 32,
          [](gfx::Canvas& c) { T::drawUkuleleNeckIcon(c, true, false); }},
         tint},
        {{"save7", 29, 41, &T::drawSaveToDiskActivityIcon7}, black},
        {{"save8", 29, 41, &T::drawSaveToDiskActivityIcon8}, black},
        {{"bulb", 32, 32, &T::drawLightBulbIcon}, fore},
        {{"product", 300, 300, &T::drawZorviProLogo}, StyleKitIOS::mainTintDarkDesatColor()},
        {{"maker", 32, 40, &T::drawBravonixLogo}, fore},
        {{"text field", 30, 30, &T::drawTextFieldBackground},
         StyleKitIOS::textFieldBackgroundColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawer.name);
        // An icon made of several paints passes only if all of them use the one colour.
        for (const auto& e : icon_test::paints(c.drawer))
            EXPECT_EQ(icon_test::paintColor(e), c.color);
    }
}

TEST(TransportIcons, CountInDotSnapsItsOvalToWholePoints) {
    struct Case {
        Rect frame;
        Rect oval;
    };
    // The ovals fit an inset of one eighth of the frame with halves rounded up. A frame of 16
    // gives an inset of 2 and an oval of 12, while 20 gives 2.5, which becomes 3, and an oval of
    // 15. In the last case the frame's origin of 10 simply moves the oval to 13.
    const Case cases[] = {
        {{0, 0, 16, 16}, {2, 2, 12, 12}},
        {{0, 0, 20, 20}, {3, 3, 15, 15}},
        {{10, 10, 20, 20}, {13, 13, 15, 15}},
    };
    for (const Case& c : cases) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.frame.x << " " << c.frame.width << " on " << on);
            // The 40 by 40 canvas leaves room for the furthest frame, which ends at 30.
            const auto paints =
                icon_test::paints({"dot", 40, 40, [&](gfx::Canvas& canvas) {
                                       TransportIcons::drawCountInDot(canvas, c.frame, on);
                                   }});
            // The ring is there in both states; being on adds a fill beneath it. Stopping here on
            // a wrong count keeps the indexing below in range.
            ASSERT_EQ(paints.size(), on ? 2u : 1u);
            if (on) {
                EXPECT_EQ(paints[0].kind, RecordingCanvas::Kind::Fill);
                EXPECT_EQ(paints[0].path, Path::ellipse(c.oval));
            }
            // The ring is drawn last, so back() finds it whether or not there is a fill before it.
            const auto& ring = paints.back();
            EXPECT_EQ(ring.kind, RecordingCanvas::Kind::Stroke);
            EXPECT_EQ(ring.path, Path::ellipse(c.oval));
            EXPECT_EQ(ring.stroke.width, 1);
            EXPECT_EQ(ring.state.strokeColor, StyleKitIOS::mainTintColor());
        }
    }
}

TEST(TransportIcons, CountInBackgroundRoundsOnlyItsSize) {
    struct Case {
        Rect frame;
        Rect filled;
    };
    // The size goes to the nearest whole number, 100.4 to 100 and 50.6 to 51, while the origin of
    // 0.3 is kept as given.
    const Case cases[] = {
        {{0, 0, 100.4, 50.6}, {0, 0, 100, 51}},
        {{0.3, 0, 100, 50}, {0.3, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.x);
        const auto paints =
            icon_test::paints({"panel", 120, 60, [&](gfx::Canvas& canvas) {
                                   TransportIcons::drawCountInBackground(canvas, c.frame);
                               }});
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].path, ui::kit::icon::roundedRect(c.filled, 15));
        EXPECT_EQ(paints[0].state.fillColor, StyleKitIOS::blueGlassColor());
    }
}

TEST(TransportIcons, DownloadArrowPlacesItsPointsUnrounded) {
    const auto paints = icon_test::paints({"tag", 85, 40, [](gfx::Canvas& c) {
                                               TransportIcons::drawDownloadArrow(c, {0, 0, 85, 40});
                                           }});
    ASSERT_EQ(paints.size(), 1u);
    const auto& el = paints[0].path.elements();
    // Five corner points and a closing element make six. The check must stop the test on failure
    // because the lines below index up to el[5].
    ASSERT_EQ(el.size(), 6u);
    // The two shoulders, at x 6.99975 and 6.97935, would both become 7 if rounded to whole or half
    // points. The tolerance of 1e-9 catches that, and also any swap of the two.
    const gfx::Point expected[] = {{0, 20}, {6.99975, 0}, {85, 0}, {85, 40}, {6.97935, 40}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(el[i].points[0].x, expected[i].x, 1e-9);
        EXPECT_NEAR(el[i].points[0].y, expected[i].y, 1e-9);
    }
    EXPECT_EQ(el[5].kind, Path::Kind::Close);
    EXPECT_EQ(paints[0].state.fillColor, gfx::Color::rgba(1, 0.876, 0, 1));
}

TEST(TransportIcons, TransportShapesSitWhereTheyAreGiven) {
    const auto play = icon_test::paints({"play", 30, 26, &TransportIcons::drawPlayIcon});
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0].rule, FillRule::EvenOdd);
    // The tip's y of 12.5 is halfway between the left side's ends at 3 and 22.
    EXPECT_EQ(play[0].path, ui::kit::icon::polygon({{5, 22}, {5, 3}, {26, 12.5}}));

    const auto stop = icon_test::paints({"stop", 36, 30, &TransportIcons::drawStopIcon});
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].path, Path::rect({10, 7, 15, 15}));

    const auto pause = icon_test::paints({"pause", 30, 26, &TransportIcons::drawPauseIcon});
    ASSERT_EQ(pause.size(), 2u);
    // Only the bounds are compared, so the bars may have any corner shape. Both run from y 3 to
    // 22, the same height as the play triangle, with a gap of 4 between x 13 and 17.
    EXPECT_EQ(pause[0].path.controlBounds(), (Rect{7, 3, 6, 19}));
    EXPECT_EQ(pause[1].path.controlBounds(), (Rect{17, 3, 6, 19}));

    // The lower loop arrow is the upper one turned half round.
    const auto loop = icon_test::paints({"loop", 46, 40, &TransportIcons::drawLoopSelectionIcon});
    // The first paint is the panel behind, and the second holds both arrows in one path, which has
    // to be split into subpaths before they can be compared.
    ASSERT_EQ(loop.size(), 2u);
    const auto arrows = ui::kit::detail::subpaths(loop[1].path);
    ASSERT_EQ(arrows.size(), 2u);
    // The half turn maps x to 45 - x, so the upper arrow's right edge at 39.5 becomes the lower
    // one's left edge at 5.5.
    EXPECT_EQ(arrows[1].elements().front().points[0], (gfx::Point{45 - 29.99, 29}));
    EXPECT_EQ(arrows[1].controlBounds().minX(), 5.5);
    EXPECT_EQ(arrows[0].controlBounds().maxX(), 39.5);
    // The panel leaves a margin of 2 on all four sides of the 46 by 40 canvas.
    EXPECT_EQ(loop[0].path, ui::kit::icon::roundedRect({2, 2, 42, 36}, 4));
    EXPECT_EQ(loop[0].state.fillColor, StyleKitIOS::mainTintDarkDesatColor());
}

// The ring is stroked before the letters in B flat only; the names stay inside their
// boxes.
TEST(TransportIcons, KeyButtonsDrawARingAndTheirNameInItsBox) {
    struct Case {
        Drawer drawer;
        bool ringFirst;
        std::vector<Rect> boxes;  // per filled path
    };
    using T = TransportIcons;
    // Widths and heights are written as differences so the glyph's edges can be read directly: the
    // B in B flat spans x 7.94 to 23.01 and y 7.72 to 27. Both boxes of E flat sit 0.5 higher than
    // those of B flat.
    const Case cases[] = {
        {{"Bb", 35, 35, &T::drawGlobalTranspositionIconBb},
         true,
         {{7.94, 7.72, 23.01 - 7.94, 27 - 7.72}, {24, 8.34, 30.21 - 24, 28.18 - 8.34}}},
        {{"Eb", 35, 35, &T::drawGlobalTranspositionIconEb},
         false,
         {{7.94, 7.22, 21.39 - 7.94, 26.5 - 7.22}, {24, 7.84, 30.21 - 24, 27.68 - 7.84}}},
        {{"C", 35, 35, &T::drawGlobalTranspositionIconC},
         false,
         {{8.53, 6.82, 25.64 - 8.53, 26.88 - 6.82}}},
        {{"F", 35, 35, &T::drawGlobalTranspositionIconF},
         false,
         {{11.44, 7.22, 23.68 - 11.44, 26.5 - 7.22}}},
        {{"G", 35, 35, &T::drawGlobalTranspositionIconG},
         false,
         {{8.53, 6.82, 25.91 - 8.53, 26.88 - 6.82}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawer.name);
        const auto paints = icon_test::paints(c.drawer);
        // There is one fill per box plus the ring, so three paints for the two flat keys and two
        // for the others.
        ASSERT_EQ(paints.size(), c.boxes.size() + 1);
        const auto& ring = c.ringFirst ? paints.front() : paints.back();
        EXPECT_EQ(ring.kind, RecordingCanvas::Kind::Stroke);
        // The circle runs from 1.5 to 33.5, which centres it on the 35 pt canvas.
        EXPECT_EQ(ring.path, Path::ellipse({1.5, 1.5, 32, 32}));
        EXPECT_EQ(ring.stroke.miterLimit, 4);
        EXPECT_EQ(ring.state.strokeColor, StyleKitIOS::mainTintDarkColor());
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            // With the ring first, box 0 belongs to paint 1; otherwise box and paint share the
            // same index.
            const auto& name = paints[c.ringFirst ? i + 1 : i];
            EXPECT_EQ(name.kind, RecordingCanvas::Kind::Fill);
            EXPECT_EQ(name.state.fillColor, StyleKitIOS::mainTintColor());
            // The bounds of the curve itself are needed here, since control points can lie outside
            // the visible letter and would make the box too large.
            const Rect box = icon_test::curveBounds(name.path);
            const Rect want = c.boxes[i];
            EXPECT_NEAR(box.minX(), want.minX(), 0.02);
            EXPECT_NEAR(box.maxX(), want.maxX(), 0.02);
            EXPECT_NEAR(box.minY(), want.minY(), 0.02);
            EXPECT_NEAR(box.maxY(), want.maxY(), 0.02);
        }
    }
}

// Holes that depend on the winding, cut-outs, and the editor keys' crossings, which a
// naive even-odd fill of overlapping strokes would leave open.
TEST(TransportIcons, HolesAndCrossingsShowInThePixels) {
    using T = TransportIcons;
    // Each probe gives a point in icon coordinates and whether it must be painted. The true points
    // catch unwanted holes and the false ones catch areas filled by mistake. In B flat, (14, 12.5)
    // and (14, 21.5) are the open insides of the B, while (14, 8.5) and (14, 26.2) lie on its top
    // and bottom strokes.
    const Holes cases[] = {
        {{"document", 32, 32, &T::drawDocumentIcon},
         {{7.5, 15, true},
          {15, 15, false},
          {15, 13, true},
          {21.5, 8.3, false},
          {19.5, 6, true},
          {25.5, 20, true},
          {15, 28.4, true}}},
        {{"lightBulb", 32, 32, &T::drawLightBulbIcon},
         {{16, 11, false},
          {7.5, 11.82, true},
          {16, 3.4, true},
          {16, 21.1, true},
          {16, 22.9, true},
          {16, 23.9, false},
          {16, 28.5, true}}},
        {{"insert", 32, 32, &T::drawEditorInsertIcon},
         {{11.5, 15.5, true},
          {29.3, 15.5, true},
          {3.2, 2.5, true},
          {11.5, 5, false},
          {2.8, 2.5, false}}},
        {{"delete", 32, 32, &T::drawEditorDeleteIcon},
         {{21.51, 15.5, true}, {2.7, 15.5, true}, {15.5, 15.5, false}}},
        {{"save8", 29, 41, &T::drawSaveToDiskActivityIcon8},
         {{14.5, 5, true}, {14.5, 15, false}, {5, 25, true}, {11, 19, false}, {14.5, 10.5, false}}},
        {{"keyB", 35, 35, &T::drawGlobalTranspositionIconBb},
         {{8.8, 17, true},
          {14, 12.5, false},
          {14, 21.5, false},
          {14, 8.5, true},
          {14, 26.2, true},
          {27, 24, false},
          {24.4, 15, true}}},
        {{"keyG", 35, 35, &T::drawGlobalTranspositionIconG},
         {{9.4, 17, true}, {17, 17, false}, {21, 17.5, true}, {25, 24, true}}},
    };
    for (const Holes& c : cases)
        icon_test::expectProbes(c);
}

TEST(TransportIcons, LogosKeepTheirPathStructure) {
    // Returns one subpath count per paint, in drawing order, and checks the fill rule on the way.
    // EXPECT is needed here because ASSERT returns without a value, which does not compile in a
    // lambda that returns a vector.
    const auto counts = [](const Drawer& d) {
        std::vector<int> out;
        for (const auto& e : icon_test::paints(d)) {
            EXPECT_EQ(e.rule, FillRule::EvenOdd);
            out.push_back(e.path.subpathCount());
        }
        return out;
    };
    EXPECT_EQ(counts({"mark", 32, 40, &TransportIcons::drawBravonixLogo}),
              (std::vector<int>{1, 1, 1}));
    const std::vector<int> full = counts({"full", 200, 41, &TransportIcons::drawBravonixLogoFull});
    EXPECT_EQ(full.size(), 11u);
    // Three paths with two subpaths and eight with one add up to the eleven expected, so no path
    // can have any other count. Counting them this way leaves their order open.
    EXPECT_EQ(std::count(full.begin(), full.end(), 2), 3);
    EXPECT_EQ(std::count(full.begin(), full.end(), 1), 8);
    // The product logo is a single fill whose two subpaths share one path, so the even-odd rule
    // decides how they combine.
    EXPECT_EQ(counts({"product", 300, 300, &TransportIcons::drawZorviProLogo}),
              (std::vector<int>{2}));
}

}  // namespace
