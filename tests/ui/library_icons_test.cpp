/*
 * Checks the icons in two ways: by recording the drawing calls and examining paths, strokes and
 * colours, and by rendering an image and sampling its alpha at chosen points. Recorded paths show
 * structure and order, while pixels show what fill rules and line ends leave visible. One table of
 * drawers, sizes and colours feeds the general test of colour, state balance and bounds; the more
 * specific tests name their own drawers. Coordinates are in icon units with y growing downwards.
 */
#include "ui/kit/icons/library_icons.h"

#include "icon_test_support.h"
#include "ui/kit/style_kit_ios.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfx::FillRule;
using gfx::LineCap;
using gfx::RecordingCanvas;
using icon_test::Drawer;
using icon_test::Holes;
using icon_test::Probe;
using ui::kit::LibraryIcons;
using ui::kit::StyleKitIOS;

// Pairs a drawer with the single colour expected of all its paints.
struct Coloured {
    Drawer drawer;
    gfx::Color color;
};

// An icon gets the general colour and bounds check only if it is listed here. The two numbers are
// the canvas width and height, which serve as the limits in that check.
std::vector<Coloured> allDrawers() {
    // Expected colours are read from the style kit, so a change of its palette moves the
    // expectation too; storeSmall alone is held to a literal black.
    const gfx::Color tint = StyleKitIOS::mainTintColor();
    const gfx::Color fore = StyleKitIOS::foregroundColor();
    const gfx::Color dark = StyleKitIOS::foregroundDarkColor();
    return {
        {{"hamburger", 36, 32, &LibraryIcons::drawHamburgerIcon}, tint},
        {{"list", 30, 33, &LibraryIcons::drawListIcon}, tint},
        {{"sort", 30, 30, &LibraryIcons::drawSortIcon}, tint},
        {{"listBy", 32, 32, &LibraryIcons::drawListByIcon}, tint},
        {{"lastImported", 33, 32, &LibraryIcons::drawLastImportedIcon}, fore},
        {{"lastViewed", 33, 32, &LibraryIcons::drawLastViewedIcon}, fore},
        {{"lastEdited", 32, 32, &LibraryIcons::drawLastEditedIcon}, fore},
        {{"edit", 32, 32, &LibraryIcons::drawEditIcon}, tint},
        {{"editLight", 32, 32, &LibraryIcons::drawEditIconLight}, fore},
        {{"trash", 31, 32, &LibraryIcons::drawTrashIcon}, fore},
        {{"findSmall", 16, 16, &LibraryIcons::drawFindIconSmall}, dark},
        {{"clear", 26, 26, &LibraryIcons::drawClearIcon}, dark},
        {{"downArrow", 8, 8, &LibraryIcons::drawDownArrow}, fore},
        {{"info", 32, 32, &LibraryIcons::drawInfoIcon}, tint},
        {{"help", 32, 32, &LibraryIcons::drawHelpIcon}, tint},
        {{"helpLight", 32, 32, &LibraryIcons::drawHelpIconLight}, fore},
        {{"forums", 25, 25, &LibraryIcons::drawForumsIcon}, fore},
        {{"settings", 32, 32, &LibraryIcons::drawSettingsIcon}, tint},
        {{"tutorials", 32, 32, &LibraryIcons::drawTutorialsIcon}, fore},
        {{"store", 32, 32, &LibraryIcons::drawStoreIcon}, tint},
        {{"storeSmall", 20, 20, &LibraryIcons::drawStoreIconSmall}, gfx::Color::rgba(0, 0, 0, 1)},
    };
}

// Every drawer paints in its one colour, keeps the canvas state balanced and stays on
// its canvas (a misplaced coordinate shows up as a shape off the icon).
TEST(LibraryIcons, EachDrawerPaintsInItsColourOnItsCanvas) {
    for (const Coloured& c : allDrawers()) {
        SCOPED_TRACE(c.drawer.name);
        // This canvas serves the balance check only: a save without its restore leaves the depth
        // above 0. The paints examined below come from the helper.
        gfx::RecordingCanvas canvas;
        c.drawer.draw(canvas);
        EXPECT_EQ(canvas.saveDepth(), 0);
        const auto paints = icon_test::paints(c.drawer);
        // Without this, a drawer that painted nothing would pass, as the loop would have nothing
        // to check.
        ASSERT_FALSE(paints.empty());
        for (const auto& e : paints) {
            EXPECT_EQ(icon_test::paintColor(e), c.color);
            // Taken from the device path, so transforms set while drawing count towards the
            // position. The half unit allowed on each side tolerates small overshoots at the edge.
            const gfx::Rect box = e.devicePath().controlBounds();
            EXPECT_GE(box.minX(), -0.5);
            EXPECT_GE(box.minY(), -0.5);
            EXPECT_LE(box.maxX(), c.drawer.width + 0.5);
            EXPECT_LE(box.maxY(), c.drawer.height + 0.5);
        }
    }
}

TEST(LibraryIcons, SortLinesShortenDownwardsFromOneEdge) {
    const auto paints = icon_test::paints({"sort", 30, 30, &LibraryIcons::drawSortIcon});
    // Has to stop the test on a mismatch, because the loop indexes four paints.
    ASSERT_EQ(paints.size(), 4u);
    // Each line is 5 units shorter than the one above, and lines also lie 5 apart, at 7.5, 12.5,
    // 17.5 and 22.5. A stroke of width 1 centred on 7.5 covers 7 to 8, a whole row of pixels at
    // scale 1.
    const double lengths[] = {19, 14, 9, 4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paints[i].kind, RecordingCanvas::Kind::Stroke);
        EXPECT_EQ(paints[i].stroke.cap, LineCap::Round);
        EXPECT_EQ(paints[i].stroke.width, 1);
        const gfx::Rect box = paints[i].path.controlBounds();
        EXPECT_EQ(box.x, 5.5);
        EXPECT_DOUBLE_EQ(box.width, lengths[i]);
        EXPECT_EQ(box.y, 7.5 + 5 * i);
    }
}

// The find icon's handle runs there and back, so it ends flat even though a round or
// square cap would reach past its end points.
TEST(LibraryIcons, FindHandleEndsFlat) {
    const Drawer find{"find", 16, 16, &LibraryIcons::drawFindIconSmall};
    const auto paints = icon_test::paints(find);
    // The handle is the second paint, so the order of drawing matters here.
    ASSERT_EQ(paints.size(), 2u);
    const auto& handle = paints[1].path.elements();
    ASSERT_FALSE(handle.empty());
    // A closed path has joins and no open ends, so the cap style has nothing to extend.
    EXPECT_EQ(handle.back().kind, gfx::Path::Kind::Close);
    const QImage image = icon_test::render(find, 8);
    // The first two points lie on the diagonal, just before and just past the handle's end, about
    // 0.92 apart. The third is level with (14.1, 14.1) but 0.71 to the side, so a handle that is
    // too thick or spreads at its end fails there.
    EXPECT_GT(icon_test::alphaAt(image, 14.2, 14.2, 8), 0.5);
    EXPECT_LT(icon_test::alphaAt(image, 14.85, 14.85, 8), 0.1);
    EXPECT_LT(icon_test::alphaAt(image, 13.6, 14.6, 8), 0.1);
}

// Holes cut by the winding or even-odd rule, gaps and rings, probed on the rendered icon.
TEST(LibraryIcons, HolesGapsAndRingsShowInThePixels) {
    // Each probe is a point and whether paint is expected there. Points are chosen in pairs close
    // to an edge: on the info ring about (16, 16), with radii 13 and 11.82, (16, 3.6) is 12.4 from
    // the centre and painted, while (16, 4.6) is 11.4 away and falls in the hole.
    const Holes cases[] = {
        {{"lastImported", 33, 32, &LibraryIcons::drawLastImportedIcon},
         {{10, 9.5, true},
          {15.2, 9.5, false},
          {17.8, 9.5, false},
          {16.5, 5, true},
          {16.5, 20, false},
          {7.5, 20, true}}},
        {{"info", 32, 32, &LibraryIcons::drawInfoIcon},
         {{16, 3.6, true},
          {28.4, 16, true},
          {16, 4.6, false},
          {2.6, 16, false},
          {15.9, 18, true},
          {15.8, 9.7, true},
          {15.8, 12.4, false}}},
        {{"help", 32, 32, &LibraryIcons::drawHelpIcon},
         {{16, 3.6, true},
          {3.6, 16, true},
          {16, 4.6, false},
          {16, 20.4, true},
          {16, 17.8, true},
          {16, 19.0, false},
          {16, 13.6, false},
          {13.8, 12.8, true}}},
        {{"clear", 26, 26, &LibraryIcons::drawClearIcon},
         {{13, 13, false}, {10, 10, false}, {13, 6, true}, {20, 13, true}, {13, 23, false}}},
        {{"trash", 31, 32, &LibraryIcons::drawTrashIcon},
         {{15.5, 15, true},
          {13.8, 15, false},
          {17.2, 15, false},
          {15.5, 5, false},
          {15.5, 3.5, true},
          {15.5, 27.5, true},
          {15.5, 6.5, true}}},
        {{"forums", 25, 25, &LibraryIcons::drawForumsIcon},
         {{12.5, 12.5, true},
          {12.5, 1.9, true},
          {12.5, 4, true},
          {7.0, 12.5, true},
          {9.7, 10, false},
          {4.3, 10, false},
          {9.5, 5.2, false},
          {15.3, 15, false},
          {10, 7.53, true}}},
        {{"settings", 32, 32, &LibraryIcons::drawSettingsIcon},
         {{16, 16, false},
          {16, 11.5, true},
          {16, 12.5, false},
          {16, 2.5, true},
          {16, 4.5, false},
          {16, 29.5, true},
          {2.5, 16, true}}},
        {{"tutorials", 32, 32, &LibraryIcons::drawTutorialsIcon},
         {{5.5, 10, true},
          {10, 18, false},
          {25.5, 15, true},
          {24.5, 15, false},
          {28.5, 18, true},
          {14.5, 8.4, true},
          {14.4, 15, true}}},
        {{"lastEdited", 32, 32, &LibraryIcons::drawLastEditedIcon},
         {{5.5, 15, true},
          {10, 15, false},
          {24.5, 20, true},
          {20, 7.5, false},
          {24.5, 11.8, false}}},
    };
    for (const Holes& c : cases)
        icon_test::expectProbes(c);
}

TEST(LibraryIcons, InfoAndHelpShareOneRingAboutTheCentre) {
    // Both drawers are held to the same expected ring, which makes them equal to each other within
    // the tolerance.
    for (const auto draw : {&LibraryIcons::drawInfoIcon, &LibraryIcons::drawHelpIcon}) {
        const auto paints = icon_test::paints({"ring", 32, 32, draw});
        ASSERT_FALSE(paints.empty());
        // With the even-odd rule the inner ellipse cuts a hole whichever way the two are wound.
        EXPECT_EQ(paints[0].rule, FillRule::EvenOdd);
        gfx::Path outer, inner;
        outer.addEllipse({3, 3, 26, 26});
        // Both boxes centre on 16, as 3 + 26 / 2 and 4.18 + 23.64 / 2, which leaves a ring 1.18
        // wide.
        inner.addEllipse({4.18, 4.18, 23.64, 23.64});
        const auto& el = paints[0].path.elements();
        // Guards the copy below, whose end iterator would otherwise run past the path's elements.
        ASSERT_GE(el.size(), outer.elements().size() + inner.elements().size());
        // Only the leading elements are compared, so the ring must come first in the path, outer
        // ellipse before inner; the figure that follows it is left out.
        const std::vector<gfx::Path::Element> ring(
            el.begin(), el.begin() + outer.elements().size() + inner.elements().size());
        std::vector<gfx::Path::Element> expected = outer.elements();
        expected.insert(expected.end(), inner.elements().begin(), inner.elements().end());
        ASSERT_EQ(ring.size(), expected.size());
        // All three point slots are compared whatever the element's kind, so slots a kind does not
        // use have to agree as well.
        for (std::size_t i = 0; i < ring.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(ring[i].points[k].x, expected[i].points[k].x, 1e-9);
                EXPECT_NEAR(ring[i].points[k].y, expected[i].points[k].y, 1e-9);
            }
    }
}

TEST(LibraryIcons, SubpathCountsFollowTheirFigures) {
    struct Case {
        Drawer drawer;
        std::vector<int> subpaths;  // per painted path
    };
    // The length of each list is itself checked: the store has to make twelve paints of one
    // subpath each, whereas the trash has to put its six subpaths into a single paint. Merging or
    // splitting paints therefore fails even if the picture looks the same.
    const Case cases[] = {
        {{"trash", 31, 32, &LibraryIcons::drawTrashIcon}, {6}},
        {{"edit", 32, 32, &LibraryIcons::drawEditIcon}, {2}},
        {{"lastEdited", 32, 32, &LibraryIcons::drawLastEditedIcon}, {3}},
        {{"settings", 32, 32, &LibraryIcons::drawSettingsIcon}, {4}},
        {{"forums", 25, 25, &LibraryIcons::drawForumsIcon}, {17}},
        {{"store", 32, 32, &LibraryIcons::drawStoreIcon}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{"lastImported", 33, 32, &LibraryIcons::drawLastImportedIcon}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawer.name);
        const auto paints = icon_test::paints(c.drawer);
        std::vector<int> counts;
        for (const auto& e : paints)
            counts.push_back(e.path.subpathCount());
        EXPECT_EQ(counts, c.subpaths);
    }
}

// The gear's eight teeth repeat the top one turned about the centre: every tooth tip
// reaches distance 14.
TEST(LibraryIcons, GearTeethReachTheSameDistanceAllRound) {
    // Rendered at eight times the size, so that the 0.9 units between the two samples below span
    // about seven pixels. The same scale has to be passed when sampling.
    const QImage image =
        icon_test::render({"settings", 32, 32, &LibraryIcons::drawSettingsIcon}, 8);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // The angle starts at the top and runs clockwise in steps of 45 degrees: k = 0 samples
        // (16, 2.5) at radius 13.5, and k = 2 samples (29.5, 16).
        const double a = k * 45 * 3.14159265358979 / 180;
        const auto at = [&](double r) {
            return icon_test::alphaAt(image, 16 + r * std::sin(a), 16 - r * std::cos(a), 8);
        };
        // The two radii bracket the tip at 14: still painted at 13.5, already clear at 14.4. A
        // tooth that is too short fails the first check and one that is too long the second.
        EXPECT_GT(at(13.5), 0.5);
        EXPECT_LT(at(14.4), 0.1);
    }
}

}  // namespace
