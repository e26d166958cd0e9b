#include "ui/kit/bar_button.h"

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
