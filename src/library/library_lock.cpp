#include "library/library_lock.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <unistd.h>
#include <cerrno>

#include "foundation/durable_file.h"
#include "foundation/file_lock.h"
#include "foundation/guarded_open.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "library/library_commit.h"
#include "library/library_keys.h"

namespace library {

namespace {

// The errors of a folder that will not take a new file however long one waits. A full
// disk is not one of them: its save fails and is tried again once there is room.
bool refusesNewFiles(int error) {
    return error == EROFS || error == EACCES || error == EPERM;
}

}  // namespace

LibraryLock::LibraryLock(const QString& documentsFolder)
    : m_folder(documentsFolder),
      m_lock(std::make_shared<foundation::FileLock>(lockFileOf(documentsFolder))) {}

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
    if (QString reason = m_lock->readOnlyReason(); !reason.isEmpty()) {
        return reason;
    }
    const std::lock_guard lock(m_refusalMutex);
    return m_newFileRefusal;
}

void LibraryLock::lookWhetherFolderTakesFiles() {
    // Named as no file of the library is, and removed at once.
    const QString path = QDir(m_folder).filePath(
        QStringLiteral(".write-check-%1-%2")
            .arg(::getpid())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    int error = foundation::injectedFailure(foundation::DurableStep::NewFileCheck, path);
    if (error == 0) {
        const foundation::Result<std::optional<foundation::OpenedFile>> made =
            foundation::openGuarded(path, foundation::OpenFor::Creating, 0, &error);
        if (made) {
            ::unlink(QFile::encodeName(path).constData());
        }
    }
    const std::lock_guard lock(m_refusalMutex);
    m_newFileRefusal = refusesNewFiles(error) ? foundation::systemErrorText(error) : QString();
}

bool LibraryLock::isHeld() const {
    return m_lock->isHeld();
}

foundation::Status LibraryLock::acquire(std::chrono::milliseconds wait) {
    const foundation::Status status = m_lock->acquire(wait);
    if (status) {
        // Looked at whenever the lock is taken, as FileLock looks at its file: a folder
        // made writable again is used at once. One that refuses the lock file's open
        // has its reason already.
        if (m_lock->readOnlyReason().isEmpty()) {
            lookWhetherFolderTakesFiles();
        }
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
