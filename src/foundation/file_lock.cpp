#include "foundation/file_lock.h"

#include "foundation/durable_file.h"
#include "foundation/guarded_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <thread>

namespace foundation {
namespace {

// The errors of a medium that can be read but not written to (by us).
bool cannotWriteThere(int error) {
    return error == EROFS || error == EACCES || error == EPERM || error == ENOSPC ||
           error == EDQUOT;
}

// A lock file holds nothing: anything larger is no lock file of ours.
constexpr qint64 kMaxLockFileSize = 1 << 16;

}  // namespace

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

Status FileLock::openFile() {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    int error = injectedFailure(DurableStep::Lock, m_path);
    std::optional<OpenedFile> opened;
    std::optional<Error> refused;
    if (error == 0) {
        Result<std::optional<OpenedFile>> file =
            openGuarded(m_path, OpenFor::Locking, kMaxLockFileSize, &error);
        if (file && file->has_value()) {
            opened = std::move(**file);
        } else if (!file) {
            refused = file.error();
        }
    }
    if (opened) {
        // Nobody holds the read-only descriptor's lock (the hold count is 0).
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = opened->release();
        m_readOnly.clear();
        m_opened = true;
        return {};
    }
    if (m_opened) {
        // Looked at again and still not writable: the descriptor stays, with the reason
        // of this look.
        if (cannotWriteThere(error)) {
            m_readOnly = systemErrorText(error);
        }
        return {};
    }
    if (cannotWriteThere(error)) {
        Result<std::optional<OpenedFile>> file =
            openGuarded(m_path, OpenFor::Reading, kMaxLockFileSize);
        if (file) {
            if (m_descriptor >= 0) {
                ::close(m_descriptor);
            }
            m_descriptor = file->has_value() ? (*file)->release() : -1;
            m_readOnly = systemErrorText(error);
            m_opened = true;
            return {};
        }
        refused = file.error();
    }
    // Not a file that can be locked (a FIFO, a device, a folder, a link someone else
    // put there): the library is not used, and the reason says why.
    if (refused && refused->key != QLatin1String("error.file.unwritable") &&
        refused->key != QLatin1String("error.file.unreadable")) {
        return makeError(QStringLiteral("error.file.unwritable"), refused->detail);
    }
    return makeError(QStringLiteral("error.file.unwritable"),
                     QStringLiteral("%1: %2").arg(m_path, systemErrorText(error)));
}

FileLock::~FileLock() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

bool FileLock::isHeld() const {
    const std::lock_guard lock(m_mutex);
    return m_depth > 0;
}

void FileLock::setOnAcquire(std::function<void()> onAcquire) {
    const std::lock_guard lock(m_mutex);
    m_onAcquire = std::move(onAcquire);
}

Status FileLock::acquire(std::chrono::milliseconds wait) {
    // Held through the completion of a cut-short commit: no thread of this process reads
    // the files before it is done.
    const std::lock_guard lock(m_mutex);
    if (m_depth > 0) {
        ++m_depth;
        if (m_onAcquire) {
            m_onAcquire();
        }
        return {};
    }
    // A medium found read-only is looked at again at each first hold: it may have been
    // remounted, or what refused the open (an injected or passing error) may be gone.
    if (!m_opened || !m_readOnly.isEmpty()) {
        if (const Status opened = openFile(); !opened) {
            return opened;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (m_descriptor >= 0 && ::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return makeError(QStringLiteral("error.file.unwritable"),
                             QStringLiteral("%1: %2").arg(m_path, systemErrorText(errno)));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return makeError(QStringLiteral("error.file.busy"), m_path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_depth = 1;
    if (m_onAcquire) {
        m_onAcquire();
    }
    return {};
}

void FileLock::release() {
    const std::lock_guard lock(m_mutex);
    if (m_depth > 0 && --m_depth == 0 && m_descriptor >= 0) {
        ::flock(m_descriptor, LOCK_UN);
    }
}

QString FileLock::readOnlyReason() const {
    const std::lock_guard lock(m_mutex);
    return m_readOnly;
}

}  // namespace foundation
