#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <mutex>

#include "foundation/result.h"

namespace foundation {

// An exclusive lock between processes on a lock file that stays in place: the kernel's
// (flock), so it needs no space on the disk once the file exists and goes when its
// holder dies. The library file and the settings file share one such lock: whoever
// reads, merges and writes either holds it.
//
// Counted and shared by the threads of a process: each acquire() needs its release(),
// and a thread that acquires while another thread of this process holds it goes on at
// once (the stores order their own writes inside the process). Another lock object on
// the same file, in this process or another, waits.
class FileLock {
public:
    // How long a second program waits before it gives up.
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock, waiting up to `wait`: "error.file.busy" when another holder keeps
    // it that long, "error.file.unwritable" ("PATH: system text") when the lock file
    // cannot be made nor opened. On a medium that cannot be written (read-only, full,
    // not ours) the lock is taken on the file opened for reading, or without a file when
    // none can be there: nobody can write there either, and readOnlyReason() says why.
    Status acquire(std::chrono::milliseconds wait = kDefaultWait);
    void release();
    bool isHeld() const;
    // Empty while the lock file could be opened for writing; else the system's text.
    // Each acquire() that takes the lock anew opens the file for writing again first.
    QString readOnlyReason() const;

    // Runs under the lock each time it is taken, also again by a holder (a commit that
    // was cut short is completed before anyone reads or writes the files). It must not
    // take this lock.
    void setOnAcquire(std::function<void()> onAcquire);

    const QString& filePath() const { return m_path; }

private:
    // Opens the lock file for writing, else (a medium that cannot be written) for
    // reading; under m_mutex, with the lock not held.
    Status openFile();

    const QString m_path;
    mutable std::mutex m_mutex;
    int m_descriptor = -1;
    bool m_opened = false;  // m_descriptor is the file's, or none can be made
    QString m_readOnly;
    int m_depth = 0;
    std::function<void()> m_onAcquire;
};

}  // namespace foundation
