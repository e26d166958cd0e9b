#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <mutex>

#include "foundation/result.h"

namespace foundation {
class FileLock;
}

namespace library {

// The exclusive lock of one library folder between processes ("UserSongs.lock" in the
// documents folder): whoever loads, changes and saves the library, or writes the
// settings file beside it, holds it. A process that dies lets go of it.
class LibraryLock {
public:
    // How long a second program waits for the library before it gives up.
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit LibraryLock(const QString& documentsFolder);
    // The same, and each time it is taken it completes a commit of the library file and
    // `settingsFile` that was cut short, before anyone reads or writes them.
    LibraryLock(const QString& documentsFolder, const QString& settingsFile);
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Takes the lock, waiting up to `wait`; "LIBRARY_BUSY" when another process keeps
    // it that long, "error.library.unwritable" (with the system's text) when the lock
    // file cannot be made.
    // Counted: each acquire() needs its release().
    foundation::Status acquire(std::chrono::milliseconds wait = kDefaultWait);
    void release();
    bool isHeld() const;
    // Why the library's folder can be read but not written, as the last first hold found
    // it: the lock file would not open for writing (foundation::FileLock), or the folder
    // would not take a new file, which every save makes first (a folder of mode 0555, an
    // immutable one). Empty while it can be written.
    QString readOnlyReason() const;

    QString filePath() const;
    // The lock itself, for the settings store that the library's commits write: its
    // writes then go through this lock object (a thread that holds it goes on).
    const std::shared_ptr<foundation::FileLock>& fileLock() const { return m_lock; }

    // The lock file of a documents folder.
    static QString lockFileOf(const QString& documentsFolder);
    // The library file and the commit journal of a documents folder.
    static QString libraryFileOf(const QString& documentsFolder);
    static QString journalOf(const QString& documentsFolder);

private:
    // Makes and removes a new file in the folder, as a save's first step does.
    void lookWhetherFolderTakesFiles();

    const QString m_folder;
    std::shared_ptr<foundation::FileLock> m_lock;
    mutable std::mutex m_refusalMutex;
    QString m_newFileRefusal;  // guarded by m_refusalMutex
};

}  // namespace library
