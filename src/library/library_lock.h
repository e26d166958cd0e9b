#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "foundation/result.h"

namespace library {

// The exclusive lock of one library folder between processes ("UserSongs.lock" in the
// documents folder): whoever loads, changes and saves the library holds it. A process
// that dies lets go of it.
class LibraryLock {
public:
    // How long a second program waits for the library before it gives up.
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit LibraryLock(const QString& documentsFolder);
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Takes the lock, waiting up to `wait`; "LIBRARY_BUSY" when another process keeps
    // it that long, "error.library.unwritable" (with the system's text) when the lock
    // file cannot be made.
    // Counted: each acquire() needs its release().
    foundation::Status acquire(std::chrono::milliseconds wait = kDefaultWait);
    void release();
    bool isHeld() const { return m_depth > 0; }

    QString filePath() const;

private:
    QString m_path;
    int m_descriptor = -1;
    int m_depth = 0;
};

}  // namespace library
