#include <QApplication>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ui/forums/page_graphics.h"

// The web engine under the offscreen platform: software drawing, no GPU, and, when the
// tests run as root (a CI machine), no sandbox, which the engine refuses to start as
// root with. The program itself never sets these.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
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
