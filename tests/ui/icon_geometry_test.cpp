/*
 * Runs the icon drawers against a RecordingCanvas and inspects what they recorded, so no pixels
 * are involved. Most tests filter the recorded entries by kind, which makes an index such as
 * strokes[0] or fills[2] a position in drawing order within that kind; reordering the shapes in a
 * drawer therefore breaks tests even if the picture stays the same. Boxes are compared in device
 * coordinates with a tiny tolerance, while colours, stroke styles and paths are compared for
 * equality. Each drawer call gets a fresh canvas, so nothing carries over from one case to the
 * next.
 */
#include "ui/kit/style_kit_ios.h"

#include <gtest/gtest.h>

#include "gfx/recording_canvas.h"

namespace {

using gfx::RecordingCanvas;
using ui::kit::StyleKitIOS;
using Kind = gfx::RecordingCanvas::Kind;

// Returns copies in recording order. Callers rely on that order to tell one shape from another, so
// it must not be sorted or merged.
std::vector<RecordingCanvas::Entry> ofKind(const RecordingCanvas& canvas, Kind kind) {
    std::vector<RecordingCanvas::Entry> out;
    for (const auto& e : canvas.entries()) {
        if (e.kind == kind) {
            out.push_back(e);
        }
    }
    return out;
}

// Works on the device path, so a transform in force while drawing is already applied. Stroke width
// is not part of the box: a horizontal line comes back with height 0, as the playlists test
// expects.
gfx::Rect bounds(const RecordingCanvas::Entry& e) {
    return e.devicePath().controlBounds();
}

// The tolerance absorbs rounding from sums of decimal coordinates such as 9.19. Four separate
// non-fatal checks let one run report every side that is off.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// One drawer with the geometry it must produce. A plain function pointer suffices because the
// lambdas in the table capture nothing; they exist to fix the drawer's flags.
struct BoxCase {
    const char* name;
    void (*draw)(gfx::Canvas&);
    gfx::Rect outline;             // the stroked outline's box
    std::vector<gfx::Rect> fills;  // every filled shape's box, in order
};

// The chord-diagram selectors: outline, keys, strings, frets and dots where they stand.
TEST(IconGeometry, DiagramSelectorsPlaceEveryShape) {
    // Rects are x, y, width, height. Outlines sit on half points so that a stroke 1 wide covers
    // whole ones: centred on 6.5 it spans 6 to 7. The parts also have to meet: in the piano the
    // keys end at 5.5 + 12.5 = 18, where the dividing lines begin, and those end at 18 + 8.5 =
    // 26.5, the outline's lower edge.
    const BoxCase cases[] = {
        {"piano",
         [](gfx::Canvas& c) { StyleKitIOS::drawPianoIcon(c, true, false); },
         {6.5, 5.5, 20, 21},
         {{10, 5.5, 3, 12.5},
          {15, 5.5, 3, 12.5},
          {20, 5.5, 3, 12.5},
          {11, 18, 1, 8.5},
          {16, 18, 1, 8.5},
          {21, 18, 1, 8.5}}},
        {"guitar neck",
         [](gfx::Canvas& c) { StyleKitIOS::drawGuitarNeckIcon(c, false, true); },
         {6.5, 5.5, 20, 21},
         {{10, 5.5, 1, 21},
          {14, 5.5, 1, 21},
          {18, 5.5, 1, 21},
          {22, 5.5, 1, 21},
          {7, 12, 20, 1},
          {6.5, 19, 20, 1},
          {8.5, 21, 4, 4},
          {12.5, 14, 4, 4},
          {20.5, 7, 4, 4}}},
        {"small guitar neck",
         [](gfx::Canvas& c) { StyleKitIOS::drawGuitarNeckIconSmall(c, true); },
         {2.5, 2.5, 15, 15},
         {{5, 2.5, 1, 15},
          {8, 2.5, 1, 15},
          {11, 2.5, 1, 15},
          {14, 2.5, 1, 15},
          {3, 7, 15, 1},
          {2.5, 12, 15, 1},
          {13, 3.5, 3, 3},
          {7, 8.5, 3, 3},
          {4, 13.5, 3, 3}}},
        {"small piano",
         [](gfx::Canvas& c) { StyleKitIOS::drawPianoIconSmall(c, false); },
         {1.5, 2.5, 16, 15},
         {{4, 2.5, 3, 9.5},
          {8, 2.5, 3, 9.5},
          {12, 2.5, 3, 9.5},
          {5, 12, 1, 5.5},
          {9, 12, 1, 5.5},
          {13, 12, 1, 5.5}}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        c.draw(canvas);
        const auto strokes = ofKind(canvas, Kind::Stroke);
        // Fatal, because strokes[0] is read next. It ends the whole test, so later rows of the
        // table are not reached after a failure here.
        ASSERT_EQ(strokes.size(), 1u);
        expectRect(bounds(strokes[0]), c.outline);
        EXPECT_EQ(strokes[0].stroke.width, 1);
        const auto fills = ofKind(canvas, Kind::Fill);
        // Guards the loop below, which indexes both lists with the same i.
        ASSERT_EQ(fills.size(), c.fills.size());
        for (size_t i = 0; i < fills.size(); ++i) {
            expectRect(bounds(fills[i]), c.fills[i]);
        }
    }
}

// A single expected colour covers both fills and strokes of the drawer.
struct ColourCase {
    const char* name;
    void (*draw)(gfx::Canvas&);
    gfx::Color expected;
};

TEST(IconGeometry, VariantFlagsPickThePaletteColour) {
    const gfx::Color black = gfx::Color::rgba(0, 0, 0, 1);
    // Selection and glow are separate flags: the second row sets glow alone and still expects the
    // foreground colour, so only selection may switch an icon to the accent.
    const ColourCase cases[] = {
        {"selected", [](gfx::Canvas& c) { StyleKitIOS::drawPianoIcon(c, true, false); },
         StyleKitIOS::mainTintColor()},
        {"unselected with glow", [](gfx::Canvas& c) { StyleKitIOS::drawPianoIcon(c, false, true); },
         StyleKitIOS::foregroundColor()},
        {"selected tab", [](gfx::Canvas& c) { StyleKitIOS::drawMoreTabIcon(c, true); },
         StyleKitIOS::mainTintColor()},
        {"unselected tab is the darker accent",
         [](gfx::Canvas& c) { StyleKitIOS::drawMoreTabIcon(c, false); },
         StyleKitIOS::mainTintDarkerColor()},
        {"dark", [](gfx::Canvas& c) { StyleKitIOS::drawPianoIconSmall(c, true); }, black},
        {"light", [](gfx::Canvas& c) { StyleKitIOS::drawPianoIconSmall(c, false); },
         StyleKitIOS::foregroundColor()},
        {"share light", [](gfx::Canvas& c) { StyleKitIOS::drawShareIconLight(c); },
         StyleKitIOS::foregroundColor()},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        c.draw(canvas);
        for (const auto& e : canvas.entries()) {
            // Each entry is checked against the colour its kind paints with. The recorded state
            // carries both a fill and a stroke colour, and the one not in use may hold anything.
            if (e.kind == Kind::Fill) {
                EXPECT_EQ(e.state.fillColor, c.expected);
            } else if (e.kind == Kind::Stroke) {
                EXPECT_EQ(e.state.strokeColor, c.expected);
            }
        }
    }
}

// Twins that differ in one respect only: the light share icon in colour, a flipped
// metronome in its pendulum.
TEST(IconGeometry, TwinsDifferOnlyWhereTheySay) {
    RecordingCanvas plain, light;
    StyleKitIOS::drawShareIcon(plain);
    StyleKitIOS::drawShareIconLight(light);
    // Both lists are indexed together below, so unequal lengths must stop the test first.
    ASSERT_EQ(plain.entries().size(), light.entries().size());
    for (size_t i = 0; i < plain.entries().size(); ++i) {
        // Path and stroke style are compared but not the recorded state, since the colours held
        // there are the one permitted difference.
        EXPECT_EQ(plain.entries()[i].path, light.entries()[i].path);
        EXPECT_EQ(plain.entries()[i].stroke, light.entries()[i].stroke);
    }

    struct Pair {
        void (*plain)(gfx::Canvas&);
        void (*flipped)(gfx::Canvas&);
    };
    // Pair is spelled out for each element because a range-for over a braced list must be able to
    // deduce the element type.
    for (const Pair& pair :
         {Pair{&StyleKitIOS::drawMetronomeIconLarge, &StyleKitIOS::drawMetronomeIconLargeFlipped},
          Pair{&StyleKitIOS::drawMetronomeIcon, &StyleKitIOS::drawMetronomeIconFlipped}}) {
        RecordingCanvas a, b;
        pair.plain(a);
        pair.flipped(b);
        const auto sa = ofKind(a, Kind::Stroke), sb = ofKind(b, Kind::Stroke);
        // The drawers must stroke the pendulum first and the body second; the indexes below depend
        // on it.
        ASSERT_EQ(sa.size(), 2u);
        ASSERT_EQ(sb.size(), 2u);
        EXPECT_NE(sa[0].path, sb[0].path);  // the pendulum leans the other way
        EXPECT_EQ(sa[1].path, sb[1].path);  // the body is unchanged
        // Element 0 is where the pendulum's line starts and element 1 where it goes. With element
        // 1 equal and the whole paths different, the lean has to come from the rest of the path.
        EXPECT_EQ(sa[0].path.elements()[1], sb[0].path.elements()[1]);  // same lower end
    }
}

TEST(IconGeometry, MetronomePendulumIsRoundCappedAndTheSmallPairThin) {
    RecordingCanvas small;
    StyleKitIOS::drawMetronomeIconSmall(small);
    const auto strokes = ofKind(small, Kind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].stroke.cap, gfx::LineCap::Round);
    EXPECT_EQ(strokes[0].stroke.miterLimit, 4);
    // An exact comparison is fine here, as 0.75 has an exact binary form.
    EXPECT_EQ(strokes[0].stroke.width, 0.75);
    EXPECT_EQ(strokes[1].stroke.width, 0.75);
    EXPECT_EQ(strokes[1].stroke.miterLimit, 10);  // the body keeps the default limit
    // This reads the path as the drawer built it, before any transform, unlike bounds(). The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(strokes[0].path.elements()[0].points[0], (gfx::Point{3, 3.77}));
}

// There-and-back lines are closed (no caps, flat ends); the drum's left side is open.
TEST(IconGeometry, DrumSidesAndStaves) {
    RecordingCanvas canvas;
    StyleKitIOS::drawDrumsIcon(canvas);
    const auto strokes = ofKind(canvas, Kind::Stroke);
    // Drawing order is head, lower rim, left side, then four there-and-back lines at indexes 3 to
    // 6.
    ASSERT_EQ(strokes.size(), 7u);
    // Looks only at the last element, so the path must not be empty, and for a path of several
    // subpaths it speaks for the last one alone.
    const auto closed = [](const gfx::Path& p) {
        return p.elements().back().kind == gfx::Path::Kind::Close;
    };
    EXPECT_TRUE(closed(strokes[0].path));   // drumhead
    EXPECT_FALSE(closed(strokes[1].path));  // lower rim
    EXPECT_FALSE(closed(strokes[2].path));  // left side
    EXPECT_EQ(strokes[2].stroke.cap, gfx::LineCap::Square);
    for (size_t i = 3; i < 7; ++i) {
        EXPECT_TRUE(closed(strokes[i].path));
        // The square cap is set on the closed lines too, but a closed line has no end to put it
        // on. IconPixels.ThereAndBackLinesEndFlat shows the effect in pixels.
        EXPECT_EQ(strokes[i].stroke.cap, gfx::LineCap::Square);
    }
    expectRect(bounds(strokes[0]), {2.5, 6.5, 25, 9.19});
}

TEST(IconGeometry, PlaylistsTabIsDrawnInAMovedOrigin) {
    RecordingCanvas canvas;
    StyleKitIOS::drawPlaylistsTabIcon(canvas, true);
    const auto strokes = ofKind(canvas, Kind::Stroke);
    ASSERT_EQ(strokes.size(), 3u);
    // The shift is recorded in the state, and bounds() applies it, so the boxes below are canvas
    // positions: under a plain shift of 18, a line starting at local x -6 lands at 12.
    EXPECT_EQ(strokes[0].state.transform.tx, 18);
    expectRect(bounds(strokes[0]), {12, 9.5, 18.5, 0});
    // Lines and dots of the first and third rows must both lie 16 apart: 25.5 - 9.5 for the lines,
    // 22 - 6 for the dots.
    expectRect(bounds(strokes[2]), {12, 25.5, 18.5, 0});
    const auto fills = ofKind(canvas, Kind::Fill);
    ASSERT_EQ(fills.size(), 3u);
    expectRect(bounds(fills[0]), {4, 6, 6, 6});
    expectRect(bounds(fills[2]), {4, 22, 6, 6});
    EXPECT_EQ(fills[0].rule, gfx::FillRule::EvenOdd);
}

TEST(IconGeometry, MacMixerTracksEndAtTheirKnobs) {
    RecordingCanvas canvas;
    StyleKitIOS::drawMacMixerIcon(canvas);
    const auto strokes = ofKind(canvas, Kind::Stroke);
    const auto fills = ofKind(canvas, Kind::Fill);
    ASSERT_EQ(strokes.size(), 6u);
    ASSERT_EQ(fills.size(), 6u);
    // Each slider records two track pieces, strokes 2s and 2s + 1, on either side of its knob,
    // fill 2s.
    for (size_t s = 0; s < 3; ++s) {
        // A square cap reaches half a point past the line's end: the knob's edge.
        const double trackEnd = bounds(strokes[2 * s]).x + bounds(strokes[2 * s]).width + 0.5;
        // The cap is subtracted here because this piece begins at the knob's far edge, 3 points
        // on. For a knob at x 10 the left line ends at 9.5 and the right one starts at 13.5, so
        // the caps touch 10 and 13.
        const double nextStart = bounds(strokes[2 * s + 1]).x - 0.5;
        EXPECT_EQ(trackEnd, bounds(fills[2 * s]).x);
        EXPECT_EQ(nextStart, bounds(fills[2 * s]).x + 3);
    }
}

// Each bar clipped to its own rectangle and painted with the accent-to-darker gradient
// along its middle line, bright at the left except the middle bar.
TEST(IconGeometry, MixerBarsAreClippedGradientsTheMiddleOneReversed) {
    struct Bar {
        gfx::Rect clip;
        gfx::Point start, end;
    };
    // The gradient runs along the bar's middle, 7 + 5 / 2 = 9.5 for the first, and from edge to
    // edge, 8 to 8 + 20 = 28. Swapping start and end is all that reverses the middle bar.
    const Bar bars[] = {{{8, 7, 20, 5}, {8, 9.5}, {28, 9.5}},
                        {{8, 12, 20, 5}, {28, 14.5}, {8, 14.5}},
                        {{8, 17, 20, 5}, {8, 19.5}, {28, 19.5}}};
    // The glowing drawer has to record the same three gradients, so both go through identical
    // checks.
    for (auto draw : {&StyleKitIOS::drawMixerIcon, &StyleKitIOS::drawMixerIconGlow}) {
        RecordingCanvas canvas;
        draw(canvas);
        const auto gradients = ofKind(canvas, Kind::Gradient);
        ASSERT_EQ(gradients.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto& g = gradients[i];
            EXPECT_TRUE(g.path.isEmpty()) << "painted over the clip";
            // Must precede the dereference of the optional clip on the next line.
            ASSERT_TRUE(g.state.clip.has_value());
            expectRect(*g.state.clip, bars[i].clip);
            EXPECT_EQ(g.gradient.start, bars[i].start);
            EXPECT_EQ(g.gradient.end, bars[i].end);
            // No extension is needed since start and end lie on the clip's own left and right
            // edges.
            EXPECT_EQ(g.gradient.extend, gfx::GradientExtend::None);
            // The stops are the same for all three bars; the reversal must not be made here.
            const std::vector<gfx::GradientStop> stops = {{StyleKitIOS::mainTintColor(), 0},
                                                          {StyleKitIOS::mainTintDarkerColor(), 1}};
            EXPECT_EQ(g.gradient.gradient.stops(), stops);
        }
        // Every save taken around a bar's clip must have been undone by the end.
        EXPECT_EQ(canvas.saveDepth(), 0);
    }
}

// A Glow twin draws its plain drawer's shapes, in one layer under the accent glow.
TEST(IconGeometry, GlowTwinsDrawThePlainShapesInOneGlowingLayer) {
    using Draw = void (*)(gfx::Canvas&);
    struct Twin {
        const char* name;
        Draw plain;
        Draw glow;
    };
    const Twin twins[] = {
        {"practice", &StyleKitIOS::drawPracticeIcon, &StyleKitIOS::drawPracticeIconGlow},
        {"mixer", &StyleKitIOS::drawMixerIcon, &StyleKitIOS::drawMixerIconGlow},
        {"metronome", &StyleKitIOS::drawMetronomeIconSmall,
         &StyleKitIOS::drawMetronomeIconSmallGlow},
        {"treble clef", &StyleKitIOS::drawTrebleClefIconSmall,
         &StyleKitIOS::drawTrebleClefIconSmallGlow},
        {"play", &StyleKitIOS::drawPlayIcon, &StyleKitIOS::drawPlayIconGlow},
    };
    // The order of these lines matters: the shadow is set before the layer opens, so the layer
    // casts it as a whole instead of each shape casting its own onto its neighbours.
    const QStringList glowStart = {"save", "shadow 0.1 -0.1 5 0.58 0.835 1 1", "beginlayer"};
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        RecordingCanvas plain;
        t.plain(plain);
        RecordingCanvas glow;
        t.glow(glow);
        QStringList lines = glow.lines();
        // Three opening and two closing lines are the least a glowing twin can record; the slices
        // below count on them.
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines.mid(0, 3), glowStart);
        EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"endlayer", "restore"}));
        EXPECT_EQ(lines.mid(3, lines.size() - 5), plain.lines());
    }
}

}  // namespace
