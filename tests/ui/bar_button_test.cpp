/*
 * Builds bar buttons from images made in memory and checks their size, font and drawing, and that
 * one click runs the given callback once.
 */
#include "ui/kit/bar_button.h"
#include "ui/kit/image_title_button.h"
#include "ui/kit/style_kit.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(BarButton, CustomImageButtonIsFortyByFortyFourAndSendsItsAction) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    int clicks = 0;
    const auto button = ui::kit::barButtonItemWithCustomImage(image, [&clicks] { ++clicks; });
    EXPECT_EQ(button->size(), QSize(40, 44));
    EXPECT_EQ(button->iconSize(), QSize(24, 24));
    button->click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST(BarButton, ImageAndTitleButtonIsTheImagesSizeInAContainer) {
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    // At ratio 2 the 120 x 60 pixels count as 60 x 30 units, the size expected of both the item
    // and its button.
    image.setDevicePixelRatio(2);
    image.fill(QColor(0, 0, 128));
    int clicks = 0;
    const auto item = ui::kit::barButtonItemWithImage(image, "Done", [&clicks] { ++clicks; });
    EXPECT_EQ(item->size(), QSize(60, 30));
    auto* button = item->findChild<ui::kit::ImageTitleButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(0, 0, 60, 30));
    EXPECT_EQ(button->text(), "Done");
    EXPECT_EQ(button->font(), ui::kit::StyleKit::barButtonItemTextFont());
    button->click();
    EXPECT_EQ(clicks, 1);
    // The background shows at the corners; the white title sits in the middle.
    const QImage shot = button->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(0, 0, 128));
    // The search stops at the first pure white pixel. Blended letter edges do not count, so the
    // title must cover at least one pixel fully.
    bool white = false;
    for (int x = 0; x < shot.width() && !white; ++x) {
        for (int y = 0; y < shot.height() && !white; ++y) {
            white = shot.pixelColor(x, y) == QColor(255, 255, 255);
        }
    }
    EXPECT_TRUE(white);
}

}  // namespace
