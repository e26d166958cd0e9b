#include <QCoreApplication>
#include <QTextStream>

#include "cli/cli.h"

// The commands that draw or make sound hand themselves to zorvi-media, so this program
// needs neither QtGui nor the chart, glyph, ui and player modules.
int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvi"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return cli::runCommandLine(arguments, out, err);
}
