/*
 * Checks that the screen bounds start at the origin and are no wider than tall, yet keep the
 * primary screen's area: 1080x1920 passes for a 1920x1080 screen.
 */
#include "ui/kit/screen_bounds.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(ScreenBounds, UprightWhateverTheScreensShape) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize size = screen->geometry().size();
    const QRect bounds = ui::kit::screenBoundsFixedToPortraitOrientation();
    EXPECT_EQ(bounds.topLeft(), QPoint(0, 0));
    EXPECT_LE(bounds.width(), bounds.height());
    EXPECT_EQ(bounds.width() * bounds.height(), size.width() * size.height());
}

}  // namespace
