#include "ui/kit/image_additions.h"

#include <QColor>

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

}  // namespace
