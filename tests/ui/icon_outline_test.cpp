/*
 * Checks the icons' outlines in two ways. The IconOutlines tests read recorded paths and compare
 * them with one another, as mirrored, moved or scaled copies, or with fixed part counts, fill
 * rules and colours. The IconPixels tests render a row at 8 pixels a point and read alpha values,
 * for effects that paths alone do not show, such as open holes, line caps and clipping at the
 * canvas edge.
 */
#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit_ios.h"

#include <QImage>

#include <gtest/gtest.h>

#include "gfx/recording_canvas.h"
#include "ui/kit/icons/icon_paint.h"

namespace {

using gfx::RecordingCanvas;
using ui::kit::IconImages;
using ui::kit::StyleKitIOS;
using Kind = gfx::RecordingCanvas::Kind;

// Keeps only what is filled or stroked, in drawing order, so layers, gradients and the like do not
// shift the indexes used by the tests.
std::vector<RecordingCanvas::Entry> drawn(void (*draw)(gfx::Canvas&)) {
    RecordingCanvas canvas;
    draw(canvas);
    std::vector<RecordingCanvas::Entry> out;
    for (const auto& e : canvas.entries()) {
        if (e.kind == Kind::Fill || e.kind == Kind::Stroke) {
            out.push_back(e);
        }
    }
    return out;
}

// Maps x to 2 * axisX - x and leaves y alone: about 18.5, the hand's left edge at 9.5 goes to
// 27.5. It relies on a default Transform being the identity.
gfx::Path mirrored(const gfx::Path& path, double axisX) {
    gfx::Transform t;
    t.a = -1;
    t.tx = 2 * axisX;
    return path.transformed(t);
}

gfx::Path moved(const gfx::Path& path, double dx) {
    gfx::Transform t;
    t.tx = dx;
    return path.transformed(t);
}

// The right hands are the left ones mirrored, the pairs a moved left hand and its mirror.
TEST(IconOutlines, HandsMirrorTheLeftHand) {
    const auto left = drawn(&StyleKitIOS::drawLeftHandIcon);
    const auto right = drawn(&StyleKitIOS::drawRightHandIcon);
    const auto two = drawn(&StyleKitIOS::drawTwoHandsIcon);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(left[0].path.subpathCount(), 1);
    // The axis is 18.5 although the canvas is 36 wide, so the right hand is not mirrored about the
    // canvas's middle; changing it to 18 breaks the match.
    EXPECT_EQ(right[0].path, mirrored(left[0].path, 18.5));
    EXPECT_EQ(two[0].path, moved(left[0].path, -7));
    // The pair is symmetrical on its 46-point canvas: moved by -7 the left hand spans about 2.5 to
    // 21.67, and mirrored about 23 the other spans 24.33 to 43.5.
    EXPECT_EQ(two[1].path, mirrored(moved(left[0].path, -7), 23));
    EXPECT_EQ(left[0].stroke.miterLimit, 4);

    // Pins the left hand's own position. The checks above are relative and would still hold if all
    // the hands moved together consistently.
    const gfx::Rect box = left[0].path.controlBounds();
    EXPECT_NEAR(box.x, 9.5, 0.05);
    EXPECT_NEAR(box.x + box.width, 28.67, 0.05);
    EXPECT_NEAR(box.y, 1.5, 0.05);
    EXPECT_NEAR(box.y + box.height, 29.5, 1e-6);

    // The dark flag must not affect geometry, so both values go through the same numbers.
    for (const bool dark : {false, true}) {
        RecordingCanvas small, smallRight, smallTwo;
        StyleKitIOS::drawLeftHandIconSmall(small, dark);
        StyleKitIOS::drawRightHandIconSmall(smallRight, dark);
        StyleKitIOS::drawTwoHandsIconSmall(smallTwo, dark);
        // Each small drawer's last entry is the hand compared here. The reference points into the
        // canvas's records, so `small` must stay alive and not be drawn on again.
        const gfx::Path& s = small.entries().back().path;
        EXPECT_EQ(smallRight.entries().back().path, mirrored(s, 15));
        EXPECT_EQ(smallTwo.entries().back().path, mirrored(moved(s, -6), 20));
        const gfx::Rect b = s.controlBounds();
        EXPECT_NEAR(b.x, 8.5, 0.05);
        EXPECT_NEAR(b.x + b.width, 24.86, 0.05);
        EXPECT_NEAR(b.y + b.height, 26.5, 1e-6);
    }
}

// Expectations for an icon drawn as one single fill; a drawer that splits its outline into several
// fills fails the size check below.
struct Composition {
    const char* name;
    void (*draw)(gfx::Canvas&);
    int subpaths;  // of the one filled path
    gfx::FillRule rule;
};

// Outlines whose number of parts is fixed: each part's hole or letter is its own subpath.
TEST(IconOutlines, CompositeOutlinesHaveTheirParts) {
    const Composition cases[] = {
        {"practice", &StyleKitIOS::drawPracticeIcon, 4, gfx::FillRule::EvenOdd},
        {"trumpet", &StyleKitIOS::drawTrumpetIcon, 9, gfx::FillRule::EvenOdd},
        {"small trumpet", &StyleKitIOS::drawTrumpetIconSmall, 9, gfx::FillRule::EvenOdd},
        {"bass clef", &StyleKitIOS::drawBassClefIcon, 3, gfx::FillRule::NonZero},
        {"treble clef", &StyleKitIOS::drawTrebleClefIcon, 4, gfx::FillRule::NonZero},
        {"small treble clef", &StyleKitIOS::drawTrebleClefIconSmall, 4, gfx::FillRule::NonZero},
        {"video site", &StyleKitIOS::drawYouTubeIcon, 11, gfx::FillRule::EvenOdd},
        {"browser", &StyleKitIOS::drawSafariIcon, 8, gfx::FillRule::EvenOdd},
        {"forums tab", [](gfx::Canvas& c) { StyleKitIOS::drawForumsTabIcon(c, true); }, 17,
         gfx::FillRule::NonZero},
    };
    for (const Composition& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shapes = drawn(c.draw);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].kind, Kind::Fill);
        // The rule belongs to the outline: with even-odd a nested subpath is a hole whichever way
        // it runs, while with non-zero a hole must run against its surroundings. Changing one
        // without the other can fill holes in.
        EXPECT_EQ(shapes[0].rule, c.rule);
        EXPECT_EQ(shapes[0].path.subpathCount(), c.subpaths);
    }
}

TEST(IconOutlines, SmallTwinsAreTheLargeOnesMapped) {
    const auto large = drawn(&StyleKitIOS::drawTrebleClefIcon)[0].path.elements();
    const auto small = drawn(&StyleKitIOS::drawTrebleClefIconSmall)[0].path.elements();
    ASSERT_EQ(large.size(), small.size());
    for (size_t i = 0; i < large.size(); ++i) {
        // A close element brings no new point to compare.
        if (large[i].kind == gfx::Path::Kind::Close) {
            continue;
        }
        const gfx::Point p = large[i].end(), q = small[i].end();
        // Two thirds of the size, with (10, 1) going to (4, 2). The large clef's lowest point, y
        // 31, thus lands at 2 + 30 * 2 / 3 = 22. Only end points are compared, so curve control
        // points are not covered here.
        EXPECT_NEAR(q.x, 4 + (p.x - 10) * 2 / 3, 0.01);
        EXPECT_NEAR(q.y, 2 + (p.y - 1) * 2 / 3, 0.01);
    }
    const gfx::Rect box = drawn(&StyleKitIOS::drawTrebleClefIcon)[0].path.controlBounds();
    EXPECT_NEAR(box.x, 10, 0.01);
    EXPECT_NEAR(box.y + box.height, 31, 0.01);

    const gfx::Rect trumpet = drawn(&StyleKitIOS::drawTrumpetIconSmall)[0].path.controlBounds();
    EXPECT_NEAR(trumpet.x, 1, 0.05);
    EXPECT_NEAR(trumpet.x + trumpet.width, 19, 0.05);
    EXPECT_NEAR(trumpet.y + trumpet.height, 15.75, 0.05);
}

// The black instruments stay black whatever the palette.
TEST(IconOutlines, BlackInstrumentsUseTheirOwnBlack) {
    for (auto draw : {&StyleKitIOS::drawTrumpetIconSmall, &StyleKitIOS::drawGuitarIconSmall,
                      &StyleKitIOS::drawMaracasIconSmall}) {
        for (const auto& e : drawn(draw)) {
            // Picks the colour the entry really paints with; the state's other colour has no
            // effect on it.
            const gfx::Color c = e.kind == Kind::Fill ? e.state.fillColor : e.state.strokeColor;
            EXPECT_EQ(c, gfx::Color::rgba(0, 0, 0, 1));
            if (e.kind == Kind::Stroke) {
                EXPECT_EQ(e.stroke.width, 0.5);
            }
        }
    }
    EXPECT_EQ(drawn(&StyleKitIOS::drawMaracasIconSmall).size(), 6u);
}

// Pixel probes, at 8 pixels a point so a probe sits well inside its shape.
QColor probe(const char* name, double x, double y, ui::kit::IconArgs args = {}) {
    const auto* row = IconImages::find(name);
    // Not an ASSERT, since those can be used only in functions returning void; hence the explicit
    // return below.
    EXPECT_NE(row, nullptr) << name;
    if (row == nullptr) {
        return {};
    }
    const QImage image = IconImages::render(*row, args, 8);
    // Points become pixel indexes by truncation: (6, 16.5) reads pixel (48, 132), and x 25.14
    // becomes 201.
    return image.pixelColor(static_cast<int>(x * 8), static_cast<int>(y * 8));
}

TEST(IconPixels, HolesAreOpen) {
    struct Hole {
        const char* name;
        double x, y;
    };
    // All are drawn with default arguments, that is unselected. A selected more tab glows, and the
    // halo could tint the inside of its dots.
    for (const Hole& h : {Hole{"PracticeIcon", 6, 16.5},     // the tassel's ring
                          Hole{"PracticeIcon", 18, 10.5},    // the board's inside
                          Hole{"TrumpetIcon", 14, 18.5},     // between the valve casings
                          Hole{"SafariIcon", 25.14, 24.03},  // the needle's centre
                          Hole{"MoreTabIcon", 7, 17.5}}) {   // an outlined dot
        SCOPED_TRACE(h.name);
        EXPECT_EQ(probe(h.name, h.x, h.y).alpha(), 0);
    }
    EXPECT_EQ(probe("PracticeIcon", 18, 5.6).alpha(), 255);                 // the board's rim
    // Steps diagonally up and to the right from the centre, along the needle. The bound is below
    // 255 to leave room for soft edges.
    EXPECT_GT(probe("SafariIcon", 25.14 + 1.2, 24.03 - 1.2).alpha(), 200);  // the needle
}

// A there-and-back line ends flat although square caps are set (the drum's staves and
// right side); the same line drawn open shows its caps.
TEST(IconPixels, ThereAndBackLinesEndFlat) {
    const auto render = [](bool closed) {
        // Drawers are plain function pointers and cannot capture `closed`, so the choice is made
        // between two lambdas. The unary plus turns each into a pointer, giving both arms of the
        // conditional one type.
        const ui::kit::IconImageRow row{
            "Line", {20, 10}, ui::kit::IconParameters::None,
            closed ? +[](gfx::Canvas& c, const ui::kit::IconArgs&) {
                c.strokePath(ui::kit::icon::thereAndBack({5, 5}, {15, 5}),
                             ui::kit::icon::strokeStyle(1, gfx::LineCap::Square, 4));
            }
                   : +[](gfx::Canvas& c, const ui::kit::IconArgs&) {
                         c.strokePath(ui::kit::icon::polyline({{5, 5}, {15, 5}}),
                                      ui::kit::icon::strokeStyle(1, gfx::LineCap::Square, 4));
                     }};
        return IconImages::render(row, {}, 8);
    };
    const QImage flat = render(true), capped = render(false);
    EXPECT_GT(flat.pixelColor(10 * 8, 5 * 8).alpha(), 200);
    // The line ends at x 15 and a square cap on a 1-point line would reach 15.5, so 15.3 is
    // painted only if a cap is there. The mirror case, 4.7, lies between 4.5 and the start at 5.
    EXPECT_EQ(flat.pixelColor(static_cast<int>(15.3 * 8), 5 * 8).alpha(), 0);
    EXPECT_EQ(flat.pixelColor(static_cast<int>(4.7 * 8), 5 * 8).alpha(), 0);
    EXPECT_GT(capped.pixelColor(static_cast<int>(15.3 * 8), 5 * 8).alpha(), 200);
}

// The small number-system 1 starts left of the canvas and is cut off by it.
TEST(IconPixels, SmallDigitOneIsClippedAtTheEdge) {
    RecordingCanvas canvas;
    StyleKitIOS::drawNumberSystemIconSmall(canvas, false);
    // The digit is the drawer's second recorded entry, and its box is taken before any clipping.
    const gfx::Rect one = canvas.entries()[1].path.controlBounds();
    EXPECT_NEAR(one.x, -0.14, 0.01);
    const QImage image = IconImages::render(*IconImages::find("NumberSystemIconSmall"), {}, 8);
    bool painted = false;
    // Scans pixel column 0, which covers x from 0 to 0.125. One pixel more than half opaque proves
    // that the digit runs into the edge instead of being shifted inside.
    for (int y = 0; y < image.height(); ++y) {
        painted = painted || image.pixelColor(0, y).alpha() > 128;
    }
    EXPECT_TRUE(painted) << "the 1 reaches the left edge";
}

}  // namespace
