/*
 * Works out the program's folders, either all under one root or in the desktop's per-user
 * locations. A Paths object holds only strings; its folder accessors pass through one helper that
 * creates the folder at each call.
 */
#include "foundation/paths.h"

#include <QDir>
#include <QStandardPaths>

#include <utility>

namespace foundation {
namespace {

constexpr auto kFolderName = "zorvi-pro";

QString ensured(const QString& path) {
    // mkpath() makes missing parents too and accepts a folder that exists, so repeated calls
    // change nothing.
    QDir().mkpath(path);
    return path;
}

QString userFolder(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location) + QLatin1Char('/') +
           QLatin1String(kFolderName);
}

}  // namespace

Paths::Paths(QString root, QString documents, QString settings, QString temporary)
    : m_root(std::move(root)),
      m_documents(std::move(documents)),
      m_settings(std::move(settings)),
      m_temporary(std::move(temporary)) {}

Paths Paths::standard() {
    const QString home = qEnvironmentVariable("ZORVI_HOME");
    if (!home.isEmpty()) {
        return underRoot(home);
    }
    return Paths({}, userFolder(QStandardPaths::GenericDataLocation),
                 userFolder(QStandardPaths::GenericConfigLocation),
                 userFolder(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tmp"));
}

Paths Paths::underRoot(const QString& root) {
    // A relative root is resolved against the working directory once, here, so a later change of
    // directory does not move the folders. In /work, "a/../b" becomes "/work/b".
    const QString clean = QDir::cleanPath(QDir(root).absolutePath());
    return Paths(clean, clean + QStringLiteral("/Documents"), clean + QStringLiteral("/Settings"),
                 clean + QStringLiteral("/Temporary"));
}

QString Paths::documents() const {
    return ensured(m_documents);
}
QString Paths::settings() const {
    return ensured(m_settings);
}
QString Paths::temporary() const {
    return ensured(m_temporary);
}
QString Paths::storeLockFileIn(const QString& documentsFolder) {
    return QDir(documentsFolder).filePath(QStringLiteral("UserSongs.lock"));
}
QString Paths::resources() {
    return QStringLiteral(":/");
}

}  // namespace foundation
