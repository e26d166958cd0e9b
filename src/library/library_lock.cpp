#include "library/library_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "foundation/localization.h"

namespace library {

LibraryLock::LibraryLock(const QString& documentsFolder)
    : m_file(std::make_unique<QLockFile>(QDir(documentsFolder).filePath("UserSongs.lock"))) {
    // A holder that is still running keeps the lock however long it takes (a big
    // import); only a dead holder's lock is stale.
    m_file->setStaleLockTime(0);
}

LibraryLock::~LibraryLock() {
    if (m_depth > 0) {
        m_file->unlock();
    }
}

QString LibraryLock::filePath() const {
    return m_file->fileName();
}

foundation::Status LibraryLock::acquire(std::chrono::milliseconds wait) {
    if (m_depth > 0) {
        ++m_depth;
        return {};
    }
    QDir().mkpath(QFileInfo(m_file->fileName()).absolutePath());
    if (m_file->tryLock(static_cast<int>(wait.count()))) {
        m_depth = 1;
        return {};
    }
    if (m_file->error() == QLockFile::LockFailedError) {
        return foundation::makeError(QStringLiteral("LIBRARY_BUSY"),
                                     foundation::tr(QStringLiteral("LIBRARY_BUSY")));
    }
    return foundation::makeError(
        QStringLiteral("error.library.unwritable"),
        QStringLiteral("%1: the lock file cannot be made").arg(m_file->fileName()));
}

void LibraryLock::release() {
    if (m_depth > 0 && --m_depth == 0) {
        m_file->unlock();
    }
}

}  // namespace library
