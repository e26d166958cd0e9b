/*
 * Checks the elements, bounds, transform and finiteness of gfx::Path by exact comparison on small
 * values.
 */
#include "gfx/path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Path, RectIsOneClosedClockwiseSubpath) {
    const gfx::Path p = gfx::Path::rect({1, 2, 3, 4});
    ASSERT_EQ(p.elements().size(), 5u);
    EXPECT_EQ(p.subpathCount(), 1);
    // The corner opposite the start: (1 + 3, 2 + 4).
    EXPECT_EQ(p.elements()[2].end(), (gfx::Point{4, 6}));
    EXPECT_EQ(p.elements().back().kind, gfx::Path::Kind::Close);
    EXPECT_EQ(p.controlBounds(), (gfx::Rect{1, 2, 3, 4}));
}

TEST(Path, EllipseTouchesItsRectangle) {
    const gfx::Path p = gfx::Path::ellipse({0, 0, 10, 20});
    EXPECT_EQ(p.subpathCount(), 1);
    EXPECT_EQ(p.controlBounds(), (gfx::Rect{0, 0, 10, 20}));
    EXPECT_EQ(p.elements()[0].end(), (gfx::Point{10, 10}));
}

TEST(Path, TransformMapsOnlyRealPoints) {
    gfx::Path p;
    p.moveTo({1, 1});
    p.cubicTo({2, 2}, {3, 3}, {4, 4});
    p.close();
    gfx::Transform t;
    t.translate(10, 0);
    t.scale(2, -1);
    const gfx::Path q = p.transformed(t);
    // The scale acts before the translation: (1, 1) becomes (2, -1), then (12, -1).
    EXPECT_EQ(q.elements()[0].points[0], (gfx::Point{12, -1}));
    // A Move uses only points[0]. Mapping the spare points would turn (0, 0) into (10, 0).
    EXPECT_EQ(q.elements()[0].points[1], (gfx::Point{}));
    EXPECT_EQ(q.elements()[1].points[2], (gfx::Point{18, -4}));
    EXPECT_EQ(q.elements()[2], p.elements()[2]);
}

TEST(Path, FinitenessSeesEveryPoint) {
    gfx::Path p;
    p.moveTo({0, 0});
    EXPECT_TRUE(p.isFinite());
    // The NaN sits in a control point, so looking at end points alone would miss it.
    p.cubicTo({0, std::nan("")}, {1, 1}, {2, 2});
    EXPECT_FALSE(p.isFinite());
}

}  // namespace
