#include <QApplication>

#include <gtest/gtest.h>

// The kit's fonts, timers and widgets need an application object and its event loop;
// the offscreen platform also serves the test listing that runs at build time.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
