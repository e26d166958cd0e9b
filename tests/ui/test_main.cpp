#include <QApplication>

#include <gtest/gtest.h>

// The kit's fonts, timers and widgets need an application object and its event loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
