/*
 * Opens a file for reading, locking or creating so that a name changed between the check and the
 * open is noticed. openGuarded first walks to the target's folder with detail::openGuardedTarget,
 * then opens the last name relative to that folder's descriptor, and judges type and size on the
 * descriptor it got, not on the path. When the name no longer matches what the walk saw, both
 * steps are repeated. Success hands over an OpenedFile that owns the descriptor; reading a file
 * that is not there gives an empty optional instead of an error.
 */
#include "foundation/guarded_open.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "foundation/detail/guarded_target.h"
#include "foundation/durable_file.h"

namespace foundation {
namespace {

// A walk that found a link (or a new file) put at the last part since it looked is
// walked again, a few times at most.
constexpr int kWalkAttempts = 8;

Error fileError(const char* key, const QString& path, const QString& reason) {
    return makeError(QString::fromLatin1(key), QStringLiteral("%1: %2").arg(path, reason));
}

const char* failureKey(OpenFor purpose) {
    return purpose == OpenFor::Reading ? "error.file.unreadable" : "error.file.unwritable";
}

int flagsFor(OpenFor purpose, bool exists) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, so the regular-file check is
    // reached. O_CLOEXEC keeps the descriptor, and a flock on it, out of programs started later.
    constexpr int kAlways = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (purpose) {
        case OpenFor::Reading:
            return O_RDONLY | kAlways;
        case OpenFor::Locking:
            // O_EXCL turns a file that appeared since the walk into EEXIST, which leads to a new
            // walk instead of opening something the walk never saw.
            return exists ? O_RDWR | kAlways : O_RDWR | O_CREAT | O_EXCL | kAlways;
        case OpenFor::Creating:
            return O_WRONLY | O_CREAT | O_EXCL | kAlways;
    }
    return O_RDONLY | kAlways;
}

}  // namespace

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        // The source is left with -1, so its destructor does not close the descriptor a second
        // time.
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_info = other.m_info;
    }
    return *this;
}

OpenedFile::~OpenedFile() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

Result<std::optional<OpenedFile>> openGuarded(const QString& path, OpenFor purpose, qint64 limit,
                                              int* systemError) {
    int ignored = 0;
    int& error = systemError != nullptr ? *systemError : ignored;
    // Stays 0 when an opened file is refused for its type or size, so FileLock does not take that
    // for a medium it cannot write to and retry for reading.
    error = 0;
    const auto failed = [&](const QString& where, int code) -> Error {
        error = code;
        return fileError(failureKey(purpose), where, systemErrorText(code));
    };
    for (int attempt = 0; attempt < kWalkAttempts; ++attempt) {
        detail::WalkReport report;
        Result<detail::GuardedTarget> target = detail::openGuardedTarget(path, &report);
        if (!target) {
            error = report.systemError;
            const Error& why = target.error();
            if (report.systemError == ENOENT && purpose == OpenFor::Reading) {
                if (report.lastWasLink) {
                    return fileError("error.file.unreadable", path,
                                     QStringLiteral("a symbolic link to a file that is not there"));
                }
                return std::optional<OpenedFile>();
            }
            if (why.key == QLatin1String("error.file.not_regular")) {
                return fileError("error.file.not_regular", path,
                                 QStringLiteral("not a regular file"));
            }
            // The walk words its failures as write failures; a reader gets "error.file.unreadable"
            // with the same detail.
            if (why.key == QLatin1String("error.file.unwritable")) {
                return makeError(QString::fromLatin1(failureKey(purpose)), why.detail);
            }
            return why;
        }
        if (!target->exists) {
            if (purpose == OpenFor::Reading) {
                if (report.lastWasLink) {
                    return fileError("error.file.unreadable", path,
                                     QStringLiteral("a symbolic link to a file that is not there"));
                }
                return std::optional<OpenedFile>();
            }
        } else if (purpose == OpenFor::Creating) {
            return failed(path, EEXIST);
        }
        // The umask still narrows 0666; an open without O_CREAT ignores the mode.
        const mode_t mode = purpose == OpenFor::Creating ? 0600 : 0666;
        int descriptor = -1;
        do {
            descriptor = ::openat(target->folder.get(), target->name.constData(),
                                  flagsFor(purpose, target->exists), mode);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0) {
            const int code = errno;
            // A link put at the name since the walk, or a file made meanwhile: look again.
            if (code == ELOOP || (code == EEXIST && purpose == OpenFor::Locking) ||
                (code == ENOENT && target->exists)) {
                continue;
            }
            if (code == ENOENT && purpose == OpenFor::Reading) {
                return std::optional<OpenedFile>();
            }
            return failed(path, code);
        }
        struct stat info {};
        if (::fstat(descriptor, &info) != 0) {
            const int code = errno;
            ::close(descriptor);
            return failed(path, code);
        }
        // From here the object owns the descriptor, so the refusals below close it by returning.
        OpenedFile opened(descriptor, info);
        if (!S_ISREG(info.st_mode)) {
            return fileError("error.file.not_regular", path, QStringLiteral("not a regular file"));
        }
        // A size equal to the limit passes: with 65536, a file of 65537 bytes is the first
        // refused. A negative limit means no bound.
        if (limit >= 0 && info.st_size > limit) {
            return fileError("error.file.too_large", path,
                             QStringLiteral("larger than %1 bytes").arg(limit));
        }
        return std::optional<OpenedFile>(std::move(opened));
    }
    // The name changed at all eight attempts; ELOOP is reported whichever change caused the last
    // one.
    return failed(path, ELOOP);
}

}  // namespace foundation
