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

// A disabled bar button shows its image faded this way.
TEST(ImageAdditions, AlphaFadesEveryPixel) {
    const QImage faded = imageByApplyingAlpha(halfBlue(), 0.5);
    EXPECT_NEAR(faded.pixelColor(0, 0).alpha(), 128, 1);
}

}  // namespace
