#include "ui/kit/image_additions.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace ui::kit;

// A 4 x 4 image at scale 2 (2 x 2 logical pixels): the left half opaque blue, the right
// half transparent.
QImage halfBlue() {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            image.setPixelColor(x, y, QColor(0, 0, 255));
        }
    }
    image.setDevicePixelRatio(2);
    return image;
}

TEST(ImageAdditions, ColourImagesFillAllOrOnlyTheRoundedRectangle) {
    const QImage dot = imageWithColor({1, 0, 0, 1});
    ASSERT_EQ(dot.size(), QSize(1, 1));
    EXPECT_EQ(dot.pixelColor(0, 0), QColor(255, 0, 0));

    const QImage square = imageWithColor({0, 1, 0, 1}, QSizeF(20, 20), 0);
    EXPECT_EQ(square.pixelColor(0, 0).alpha(), 255);
    const QImage rounded = imageWithColor({0, 1, 0, 1}, QSizeF(20, 20), 5);
    ASSERT_EQ(rounded.size(), QSize(20, 20));
    for (const QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)}) {
        EXPECT_EQ(rounded.pixelColor(corner).alpha(), 0);
    }
    EXPECT_EQ(rounded.pixelColor(10, 10).alpha(), 255);
}

TEST(ImageAdditions, TintKeepsEachPixelsAlphaAndTheScale) {
    const QImage tinted = changeTintColor(halfBlue(), {1, 0, 0, 1});
    EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
    ASSERT_EQ(tinted.size(), QSize(4, 4));
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(tinted.pixelColor(3, 3).alpha(), 0);

    const QImage shape = changeColor(halfBlue(), {0, 1, 0, 1});
    EXPECT_EQ(shape.pixelColor(0, 0).rgb(), QColor(0, 255, 0).rgb());
    EXPECT_EQ(shape.pixelColor(shape.width() - 1, 0).alpha(), 0);
}

TEST(ImageAdditions, AlphaInvertAndScale) {
    const QImage faded = imageByApplyingAlpha(halfBlue(), 0.5);
    EXPECT_NEAR(faded.pixelColor(0, 0).alpha(), 128, 1);

    const QImage inverted = invertedImage(halfBlue());
    ASSERT_EQ(inverted.size(), QSize(2, 2));
    EXPECT_EQ(inverted.devicePixelRatio(), 1.0);
    EXPECT_EQ(inverted.pixelColor(0, 0), QColor(255, 255, 0));
    EXPECT_EQ(inverted.pixelColor(1, 0), QColor(255, 255, 255));

    const QImage scaled = imageWithImage(halfBlue(), QSizeF(8, 4));
    EXPECT_EQ(scaled.deviceIndependentSize(), QSizeF(8, 4));
}

// A 20 x 20 logical image at scale 2 with an opaque square of 10 x 10 in the middle.
QImage centredSquare(const QColor& color) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(10, 10, 20, 20, color);
    image.setDevicePixelRatio(2);
    return image;
}

TEST(ImageAdditions, ShadowAddsAFivePixelMarginAtScaleOne) {
    QImage full(40, 40, QImage::Format_ARGB32_Premultiplied);
    full.fill(QColor(255, 0, 0));
    full.setDevicePixelRatio(2);
    const QImage shadowed = imageWithShadow(full);
    ASSERT_EQ(shadowed.size(), QSize(30, 30));
    EXPECT_EQ(shadowed.devicePixelRatio(), 1.0);
    EXPECT_EQ(shadowed.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(shadowed.pixelColor(24, 24), QColor(255, 0, 0));
    // In the margin: black, fading outward, never darker than alpha 0.6.
    const QColor near = shadowed.pixelColor(4, 15);
    const QColor far = shadowed.pixelColor(0, 15);
    EXPECT_EQ(near.red(), 0);
    EXPECT_GT(near.alpha(), far.alpha());
    EXPECT_GT(far.alpha(), 0);
    EXPECT_LE(near.alpha(), 154);
}

TEST(ImageAdditions, GlowAndBorderStayInsideTheImage) {
    const QImage glowing = imageWithGlowColor(centredSquare(Qt::white), {0, 1, 0, 1});
    ASSERT_EQ(glowing.size(), QSize(40, 40));
    EXPECT_EQ(glowing.devicePixelRatio(), 2.0);
    EXPECT_EQ(glowing.pixelColor(20, 20), QColor(255, 255, 255));
    // The glow spreads about 10 device pixels from the square's edge at scale 2.
    const QColor beside = glowing.pixelColor(5, 20);
    EXPECT_GT(beside.alpha(), 0);
    EXPECT_EQ(beside.red(), 0);
    EXPECT_GT(beside.green(), 0);
    EXPECT_GT(glowing.pixelColor(8, 20).alpha(), glowing.pixelColor(2, 20).alpha());

    const QImage bordered = imageWithBorderOfColor(centredSquare(Qt::white), {1, 0, 0, 1});
    EXPECT_EQ(bordered.deviceIndependentSize(), QSizeF(20, 20));
    const double s = bordered.devicePixelRatio();
    const QColor edge = bordered.pixelColor(static_cast<int>(4.5 * s), static_cast<int>(10 * s));
    EXPECT_GT(edge.alpha(), 0);
    EXPECT_EQ(edge.green(), 0);
    EXPECT_EQ(bordered.pixelColor(0, 0).alpha(), 0);
}

TEST(ImageAdditions, ViewSnapshotHasTheViewsSize) {
    QWidget view;
    view.resize(30, 20);
    view.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    view.setPalette(palette);
    const QImage shot = imageWithView(view);
    EXPECT_EQ(shot.deviceIndependentSize(), QSizeF(30, 20));
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 1), QColor(0, 0, 255));
}

}  // namespace
