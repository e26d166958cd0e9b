/*
 * Finds the web engine's module at run time, so the program itself starts without it.
 * loadWebEngineModule() passes two fixed paths to loadFrom(), which returns either a maker of web
 * surfaces or a problem text for the user, and keeps that result for the life of the process.
 */
#include "ui/forums/web_engine_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <memory>
#include <optional>

#include "foundation/localization.h"
#include "foundation/paths.h"

namespace ui::forums {
namespace {

// The first candidate that exports the entry point wins. A file that is absent is skipped
// silently, while one that fails to load or lacks the entry leaves its error, so the message names
// the last such error or, without one, the module's file name.
WebEngineModule loadFrom(const QStringList& candidates) {
    QString lastError;
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Never unloaded (a QLibrary that goes leaves its library loaded): the engine's
        // threads and the objects it made outlive any page. The module holds it.
        auto library = std::make_shared<QLibrary>(path);
        const auto entry = reinterpret_cast<ui::web_engine::ModuleEntry>(
            library->resolve(ui::web_engine::kModuleEntryName));
        if (!entry) {
            lastError = library->errorString();
            continue;
        }
        WebEngineModule module;
        module.make = [entry, library](QWidget* parent, const ui::web_engine::SurfaceSetup& setup,
                                       ui::web_engine::SurfaceHandlers handlers) {
            return std::unique_ptr<ui::web_engine::Surface>(
                entry(parent, setup, std::move(handlers)));
        };
        return module;
    }
    WebEngineModule missing;
    missing.problem =
        foundation::tr(QStringLiteral("forums.web_parts_missing"))
            .arg(lastError.isEmpty() ? QString::fromLatin1(kWebEngineModuleFile) : lastError);
    return missing;
}

}  // namespace

WebEngineModule loadWebEngineModule() {
    // A failure is kept too: a module installed later is found only after a restart.
    static std::optional<WebEngineModule> loaded;
    if (!loaded) {
        const QDir programFolder(QCoreApplication::applicationDirPath());
        const QString file = QString::fromLatin1(kWebEngineModuleFile);
        loaded = loadFrom({programFolder.filePath(file),
                           QDir::cleanPath(programFolder.filePath(
                               QStringLiteral(ZORVI_WEB_MODULE_FROM_PROGRAM "/") + file))});
    }
    return *loaded;
}

QString standardForumStorageFolder() {
    return QDir(foundation::Paths::standard().settings()).filePath(QStringLiteral("Forum Browser"));
}

}  // namespace ui::forums
