// zorvi-app-icon FOLDER: writes the program's icon theme (PNGs and an SVG) under
// FOLDER/hicolor, for the build and the install rules.
#include <QGuiApplication>
#include <QTextStream>

#include "app/app_icon.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        err << "usage: zorvi-app-icon FOLDER\n";
        return 2;
    }
    QString failed;
    if (!app::writeAppIconTheme(arguments[1], &failed)) {
        err << "zorvi-app-icon: " << failed << " could not be written\n";
        return 1;
    }
    return 0;
}
