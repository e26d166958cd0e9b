#include "library/library_lock.h"

#include <QDir>
#include <QStringList>

#include "foundation/file_lock.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "library/library_commit.h"
#include "library/library_keys.h"

namespace library {

LibraryLock::LibraryLock(const QString& documentsFolder)
    : m_lock(std::make_shared<foundation::FileLock>(lockFileOf(documentsFolder))) {}

LibraryLock::LibraryLock(const QString& documentsFolder, const QString& settingsFile)
    : LibraryLock(documentsFolder) {
    m_lock->setOnAcquire([journal = journalOf(documentsFolder),
                          targets = QStringList{libraryFileOf(documentsFolder), settingsFile}] {
        if (const foundation::Result<bool> recovered = commit::recoverCommit(journal, targets);
            !recovered) {
            foundation::log("A cut-short library commit could not be completed: %@",
                            recovered.error().detail);
        }
    });
}

LibraryLock::~LibraryLock() = default;

QString LibraryLock::libraryFileOf(const QString& documentsFolder) {
    return QDir(documentsFolder).filePath(QString(keys::kLibraryFileName));
}

QString LibraryLock::journalOf(const QString& documentsFolder) {
    return libraryFileOf(documentsFolder) + QStringLiteral(".commit");
}

QString LibraryLock::lockFileOf(const QString& documentsFolder) {
    return foundation::Paths::storeLockFileIn(documentsFolder);
}

QString LibraryLock::filePath() const {
    return m_lock->filePath();
}

QString LibraryLock::readOnlyReason() const {
    return m_lock->readOnlyReason();
}

bool LibraryLock::isHeld() const {
    return m_lock->isHeld();
}

foundation::Status LibraryLock::acquire(std::chrono::milliseconds wait) {
    const foundation::Status status = m_lock->acquire(wait);
    if (status) {
        return status;
    }
    if (status.error().key == QLatin1String("error.file.busy")) {
        return foundation::makeError(QStringLiteral("LIBRARY_BUSY"),
                                     foundation::tr(QStringLiteral("LIBRARY_BUSY")));
    }
    return foundation::makeError(QStringLiteral("error.library.unwritable"), status.error().detail);
}

void LibraryLock::release() {
    m_lock->release();
}

}  // namespace library
