#include "library/library_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "foundation/localization.h"

namespace library {
namespace {

QString systemText(int error) {
    return QString::fromStdString(std::error_code(error, std::system_category()).message());
}

}  // namespace

// The lock is the kernel's (flock) on a file that stays in place: it needs no space on
// the disk once the file exists, so a full disk can still be read, and the kernel
// lets go of it when its holder dies, so a killed program never leaves a stale lock.
LibraryLock::LibraryLock(const QString& documentsFolder)
    : m_path(QDir(documentsFolder).filePath(QStringLiteral("UserSongs.lock"))) {}

LibraryLock::~LibraryLock() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

QString LibraryLock::filePath() const {
    return m_path;
}

foundation::Status LibraryLock::acquire(std::chrono::milliseconds wait) {
    if (m_depth > 0) {
        ++m_depth;
        return {};
    }
    if (m_descriptor < 0) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        m_descriptor =
            ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_descriptor < 0) {
            return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                         QStringLiteral("%1: %2").arg(m_path, systemText(errno)));
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_depth = 1;
            return {};
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                         QStringLiteral("%1: %2").arg(m_path, systemText(errno)));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return foundation::makeError(QStringLiteral("LIBRARY_BUSY"),
                                         foundation::tr(QStringLiteral("LIBRARY_BUSY")));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void LibraryLock::release() {
    if (m_depth > 0 && --m_depth == 0) {
        ::flock(m_descriptor, LOCK_UN);
    }
}

}  // namespace library
