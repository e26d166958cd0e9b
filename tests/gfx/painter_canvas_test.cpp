/*
 * Draws small scenes through gfx::Canvas and checks single pixels for fill rules, clipping,
 * transforms and blending. The pixel tests hand a lambda to renderSquare, which renders it over
 * opaque white, so an untouched pixel reads as pure white and a default fill as pure black. Probe
 * points lie well inside a region or beside whole-pixel edges, so exact colour comparison works
 * despite antialiasing.
 */
#include "gfx/file_export.h"
#include "gfx/qt_image.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Two overlapping squares wound the same way, and a square with a counter wound against it.
gfx::Path overlapping() {
    gfx::Path p;
    p.addRect({0, 0, 20, 20});
    p.addRect({10, 10, 20, 20});
    return p;
}

// The inner square goes down first, against the clockwise outline, so between 10 and 20 the
// windings add up to 1 - 1 = 0.
gfx::Path withCounter() {
    gfx::Path p;
    p.addRect({0, 0, 30, 30});
    p.moveTo({10, 10});
    p.lineTo({10, 20});
    p.lineTo({20, 20});
    p.lineTo({20, 10});
    p.close();
    return p;
}

// A 30-point square on white.
QImage renderSquare(const gfx::DrawFunction& draw) {
    return gfx::toQImage(gfx::renderImage({30, 30}, 1, draw, gfx::Color::rgba(1, 1, 1, 1)));
}

bool isBlack(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(0, 0, 0);
}

TEST(PainterCanvas, FillsNonZeroByDefault) {
    const QImage image = renderSquare([](gfx::Canvas& c) { c.fillPath(overlapping()); });
    // Both squares cover (15, 15), giving winding number 2: filled under non-zero, empty under
    // even-odd. (25, 5) lies in neither.
    EXPECT_TRUE(isBlack(image, 15, 15));
    EXPECT_TRUE(isBlack(image, 5, 5));
    EXPECT_FALSE(isBlack(image, 25, 5));
}

TEST(PainterCanvas, FillsEvenOddOnRequest) {
    const QImage image =
        renderSquare([](gfx::Canvas& c) { c.fillPath(overlapping(), gfx::FillRule::EvenOdd); });
    EXPECT_FALSE(isBlack(image, 15, 15));
    EXPECT_TRUE(isBlack(image, 5, 5));
}

TEST(PainterCanvas, CounterWoundAgainstItsOutlineStaysEmpty) {
    const QImage image = renderSquare([](gfx::Canvas& c) { c.fillPath(withCounter()); });
    EXPECT_EQ(image.pixelColor(15, 15), QColor(255, 255, 255));
    EXPECT_TRUE(isBlack(image, 5, 5));
}

TEST(PainterCanvas, FillDoesNotStrokeItsEdge) {
    // A fill stroked with the default pen would darken the pixels just outside it.
    const QImage image = renderSquare([](gfx::Canvas& c) { c.fillRect({10, 10, 10, 10}); });
    EXPECT_EQ(image.pixelColor(9, 15), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(20, 15), QColor(255, 255, 255));
    EXPECT_TRUE(isBlack(image, 10, 15));
}

TEST(PainterCanvas, ClipAndTransformFollowTheCanvasState) {
    const QImage image = renderSquare([](gfx::Canvas& c) {
        c.save();
        c.translate(10, 0);
        // The clip is in translated coordinates and covers device x 10 to 15, while the fill
        // covers 0 to 40, so of the probes at 5, 12 and 16 only 12 is black.
        c.clipToRect({0, 0, 5, 30});
        c.fillRect({-10, 0, 40, 30});
        c.restore();
        // This square lies outside the former clip, so it shows only if restore() dropped the
        // clip.
        c.setFillColor({1, 0, 0, 1});
        c.fillRect({0, 25, 5, 5});
    });
    EXPECT_FALSE(isBlack(image, 5, 10));
    EXPECT_TRUE(isBlack(image, 12, 10));
    EXPECT_FALSE(isBlack(image, 16, 10));
    EXPECT_EQ(image.pixelColor(2, 27), QColor(255, 0, 0));
}

TEST(PainterCanvas, DarkenKeepsTheDarkerColour) {
    const QImage image = renderSquare([](gfx::Canvas& c) {
        c.setFillColor({0.2, 0.8, 0.2, 1});
        c.fillRect({0, 0, 30, 30});
        c.setBlendMode(gfx::BlendMode::Darken);
        c.setFillColor({0.8, 0.2, 0.8, 1});
        c.fillRect({0, 0, 30, 30});
    });
    const QColor px = image.pixelColor(15, 15);
    // Darken keeps the smaller value per channel: min(0.2, 0.8) * 255 = 51. A plain second fill
    // would leave red at 204.
    EXPECT_NEAR(px.red(), 51, 1);
    EXPECT_NEAR(px.green(), 51, 1);
}

TEST(PainterCanvas, NonFiniteSizeGivesNoImage) {
    EXPECT_TRUE(gfx::renderImage({std::nan(""), 10}, 1, [](gfx::Canvas&) {}).isNull());
    EXPECT_TRUE(gfx::renderImage({0, 10}, 1, [](gfx::Canvas&) {}).isNull());
}

}  // namespace
