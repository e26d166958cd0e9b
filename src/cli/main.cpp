#include <QCoreApplication>
#include <QTextStream>

#include "cli/cli.h"
#include "cli/library_access.h"

#include <optional>

// The commands that draw or make sound hand themselves to zorvi-media, so this program
// needs neither QtGui nor the chart, glyph, ui and player modules.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // `generate` makes the application object itself, only when it reads the library:
    // from a chart given on the line, the object's set-up (locale, event dispatcher)
    // would cost it about 40 of its 560 page faults.
    std::optional<QCoreApplication> app;
    if (arguments.value(0) != QLatin1String("generate")) {
        app.emplace(argc, argv);
        arguments = QCoreApplication::arguments();
        arguments.removeFirst();
    }
    QCoreApplication::setApplicationName(QStringLiteral("zorvi"));
    cli::allowQuickExit();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::runCommandLine(arguments, out, err);
}
