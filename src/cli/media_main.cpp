#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli.h"
#include "foundation/paths.h"

// zorvi-media: every command, including those that draw or make sound, which `zorvi`
// hands over to it (media_program.h).

namespace {

// Drawing commands lay out and draw text, which takes the GUI application; it runs on
// the offscreen platform unless another is asked for. The command is the first word
// after the global options (as cli::runCommandLine reads them); help needs no drawing.
bool needsGui(int argc, char** argv) {
    int i = 1;
    while (i < argc && std::strncmp(argv[i], "--", 2) == 0) {
        i += std::strcmp(argv[i], "--home") == 0 ? 2 : 1;
    }
    if (i >= argc) {
        return false;
    }
    const char* name = argv[i];
    bool pdfExport = false;
    for (++i; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            return false;
        }
        pdfExport = pdfExport ||
                    (std::strcmp(argv[i - 1], "--format") == 0 && std::strcmp(argv[i], "pdf") == 0);
    }
    return std::strcmp(name, "render") == 0 || std::strcmp(name, "glyphs") == 0 ||
           std::strcmp(name, "icons") == 0 || (std::strcmp(name, "export") == 0 && pdfExport);
}

// Qt wants a runtime folder and warns on every start when the session gives none (a
// plain shell, a build machine): such a run gets a private one under the program's
// temporary folder, as other headless Qt tools do. The home option is applied first,
// as the command line will apply it, so the folder lands in the right home.
void ensureRuntimeFolder(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            qputenv("ZORVI_HOME", argv[i + 1]);
        } else if (std::strncmp(argv[i], "--home=", 7) == 0) {
            qputenv("ZORVI_HOME", argv[i] + 7);
        }
    }
    const QString folder = foundation::Paths::temporaryFolder() + QStringLiteral("/runtime");
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        return;  // Qt falls back to its own choice, with its warning
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

}  // namespace

int main(int argc, char** argv) {
    ensureRuntimeFolder(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (needsGui(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("zorvi"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return cli::runCommandLine(arguments, out, err);
}
