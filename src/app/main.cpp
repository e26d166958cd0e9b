#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/log.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvi Pro"));
    // The settings reach the disk when the program ends, as when it resigns active.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        const foundation::Status saved = foundation::Defaults::standardDefaults().synchronize();
        if (!saved) {
            foundation::log("settings not saved: %@", saved.error().detail);
        }
    });
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zorvi Pro"));
    auto* label = new QLabel(foundation::tr(QStringLiteral("app.loading.library")), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
