#include <QApplication>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ui/forums/page_graphics.h"

// The start-up hands its progress to the main thread's event loop, and the window needs
// an application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The Forums tab's web engine offscreen: software drawing, no GPU, and no sandbox
    // when the tests run as root (the engine refuses to start as root with one).
    qputenv("QT_QUICK_BACKEND", "software");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu";
    if (::geteuid() == 0) {
        flags += " --no-sandbox";
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // As the program starts: the pages' graphics wait for the first page.
    ui::forums::deferPageGraphics();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
