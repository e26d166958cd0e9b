#include "foundation/detail/guarded_target.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <deque>
#include <mutex>
#include <optional>

#include "foundation/durable_file.h"

namespace foundation::detail {
namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

int openRetrying(int folder, const char* name, int flags) {
    for (;;) {
        const int descriptor = ::openat(folder, name, flags);
        if (descriptor >= 0 || errno != EINTR) {
            return descriptor;
        }
    }
}

Error fileError(const char* key, const QString& path, const QString& reason) {
    return makeError(QString::fromLatin1(key), QStringLiteral("%1: %2").arg(path, reason));
}

Error unwritable(const QString& path, int error) {
    return fileError("error.file.unwritable", path, systemErrorText(error));
}

Error notRegular(const QString& path) {
    return fileError("error.file.not_regular", path, QStringLiteral("not a regular file"));
}

Error refusedLink(const QString& path, const QString& why) {
    return fileError("error.file.shared_link", path,
                     QStringLiteral("a symbolic link, not followed: %1").arg(why));
}

// The user and group databases are read through calls that share their state.
std::mutex& databaseLock() {
    static std::mutex lock;
    return lock;
}

QString userName(uid_t user) {
    const std::lock_guard lock(databaseLock());
    const passwd* entry = ::getpwuid(user);
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name)
                            : QStringLiteral("user %1").arg(user);
}

QString groupName(gid_t group) {
    const std::lock_guard lock(databaseLock());
    const struct group* entry = ::getgrgid(group);
    return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name)
                            : QStringLiteral("group %1").arg(group);
}

// Whether `group` is the user's own: their primary group, with no other user in it,
// as a member or as another user's primary group.
bool isOwnGroup(gid_t group) {
    if (group != ::getegid()) {
        return false;
    }
    const std::lock_guard lock(databaseLock());
    const uid_t user = ::geteuid();
    const passwd* self = ::getpwuid(user);
    const QByteArray name = self != nullptr ? QByteArray(self->pw_name) : QByteArray();
    // A group the database does not list has no members by name.
    if (const struct group* entry = ::getgrgid(group); entry != nullptr) {
        for (char* const* member = entry->gr_mem; *member != nullptr; ++member) {
            if (name.isEmpty() || name != *member) {
                return false;
            }
        }
    }
    bool alone = true;
    ::setpwent();
    while (const passwd* other = ::getpwent()) {
        if (other->pw_gid == group && other->pw_uid != user) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

// The parts of a path, empty ones (from "//") left out.
std::deque<QByteArray> partsOf(const QByteArray& path) {
    std::deque<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (!part.isEmpty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

QString joined(const QString& folder, const QByteArray& part) {
    return QDir::cleanPath(folder + u'/' + QFile::decodeName(part));
}

// The folder the walk starts from: "/" for an absolute path, else the working folder.
Result<Descriptor> startOf(const QByteArray& path, QString& walked) {
    const bool absolute = path.startsWith('/');
    walked = absolute ? QStringLiteral("/") : QDir::currentPath();
    Descriptor start(
        openRetrying(AT_FDCWD, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!start.valid()) {
        return unwritable(walked, errno);
    }
    return start;
}

// The walk's state: the folder reached, its path, and the parts still to walk.
struct Walk {
    Descriptor folder;
    QString walked;
    std::deque<QByteArray> parts;
    int links = 0;
    WalkReport report;
};

// The failure of a step, its errno kept for the report.
Error stepFailed(Walk& walk, const QString& where, int error) {
    walk.report.systemError = error;
    return unwritable(where, error);
}

// Reads the link `part` of the walk's folder into the parts still to walk, when
// followsLink allows it. False with `error` set when it does not (or the read fails);
// true with nothing changed when `part` is no longer a link (it was swapped meanwhile).
bool followLink(Walk& walk, const QByteArray& part, std::optional<Error>& error) {
    const QString where = joined(walk.walked, part);
    const Descriptor link(
        openRetrying(walk.folder.get(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat linkInfo {};
    struct stat folderInfo {};
    if (!link.valid() || ::fstat(link.get(), &linkInfo) != 0 ||
        ::fstat(walk.folder.get(), &folderInfo) != 0) {
        error = stepFailed(walk, where, errno);
        return false;
    }
    if (++walk.links > kMaxLinks) {
        error = fileError("error.file.link_loop", where, systemErrorText(ELOOP));
        return false;
    }
    if (!S_ISLNK(linkInfo.st_mode)) {
        walk.parts.push_front(part);  // looked at again as what it is now
        return true;
    }
    if (const QString why = linkDistrust(folderInfo, linkInfo, walk.walked); !why.isEmpty()) {
        error = refusedLink(where, why);
        return false;
    }
    // Read from the opened link itself: the same link whose owner was just checked.
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length =
        ::readlinkat(link.get(), "", target.data(), static_cast<size_t>(target.size()));
    if (length < 0 || length >= target.size()) {
        error = stepFailed(walk, where, length < 0 ? errno : ENAMETOOLONG);
        return false;
    }
    target.truncate(length);
    walk.report.lastWasLink = walk.report.lastWasLink || walk.parts.empty();
    std::deque<QByteArray> rest = partsOf(target);
    rest.insert(rest.end(), walk.parts.begin(), walk.parts.end());
    walk.parts = std::move(rest);
    if (target.startsWith('/')) {
        Result<Descriptor> root = startOf(target, walk.walked);
        if (!root) {
            error = root.error();
            return false;
        }
        walk.folder = std::move(*root);
    }
    return true;
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

QString linkDistrust(const struct stat& folder, const struct stat& link,
                     const QString& folderPath) {
    const uid_t user = ::geteuid();
    const auto trusted = [user](uid_t owner) { return owner == user || owner == 0; };
    const QString where = folderPath.isEmpty() ? QStringLiteral("its folder")
                                               : QStringLiteral("its folder ") + folderPath;
    if (!trusted(link.st_uid)) {
        return QStringLiteral("it belongs to ") + userName(link.st_uid) +
               QStringLiteral(", another user");
    }
    if (!trusted(folder.st_uid)) {
        return where + QStringLiteral(" belongs to ") + userName(folder.st_uid) +
               QStringLiteral(", another user");
    }
    if ((folder.st_mode & S_IWOTH) != 0) {
        return where + QStringLiteral(" can be written by every user");
    }
    if ((folder.st_mode & S_ISVTX) != 0) {
        return where + QStringLiteral(" is shared (sticky), where others can put links");
    }
    if ((folder.st_mode & S_IWGRP) != 0 && !isOwnGroup(folder.st_gid)) {
        return where + QStringLiteral(" can be written by the group ") + groupName(folder.st_gid) +
               QStringLiteral(", which is not the user's own group without other members");
    }
    return {};
}

bool followsLink(const struct stat& folder, const struct stat& link) {
    return linkDistrust(folder, link, {}).isEmpty();
}

namespace {

Result<GuardedTarget> walkTo(const QString& requested, Walk& walk) {
    const QByteArray path = QFile::encodeName(requested);
    if (path.isEmpty() || path.endsWith('/')) {
        return unwritable(requested, path.isEmpty() ? ENOENT : EISDIR);
    }
    Result<Descriptor> start = startOf(path, walk.walked);
    if (!start) {
        return start.error();
    }
    walk.folder = std::move(*start);
    walk.parts = partsOf(path);
    while (!walk.parts.empty()) {
        const QByteArray part = walk.parts.front();
        walk.parts.pop_front();
        const bool last = walk.parts.empty();
        if (part == ".") {
            if (last) {
                return notRegular(walk.walked);
            }
            continue;
        }
        const QString where = joined(walk.walked, part);
        struct stat info {};
        if (::fstatat(walk.folder.get(), part.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last) {
                return GuardedTarget{std::move(walk.folder), part, where, false, {}};
            }
            return stepFailed(walk, where, errno);
        }
        if (S_ISLNK(info.st_mode)) {
            std::optional<Error> error;
            if (!followLink(walk, part, error)) {
                return *error;
            }
            continue;
        }
        if (last) {
            if (!S_ISREG(info.st_mode)) {
                return notRegular(where);
            }
            return GuardedTarget{std::move(walk.folder), part, where, true, info};
        }
        if (!S_ISDIR(info.st_mode)) {
            return stepFailed(walk, where, ENOTDIR);
        }
        // ".." too: it is never a link, and it leads where the system's walk would.
        Descriptor next(openRetrying(walk.folder.get(), part.constData(),
                                     O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            if ((errno == ENOTDIR || errno == ELOOP) && ++walk.links <= kMaxLinks) {
                walk.parts.push_front(part);  // swapped for a link meanwhile: look again
                continue;
            }
            return stepFailed(walk, where, errno);
        }
        walk.folder = std::move(next);
        walk.walked = where;
    }
    return notRegular(walk.walked);  // the path names a folder ("/", "a/..")
}

}  // namespace

Result<GuardedTarget> openGuardedTarget(const QString& requested, WalkReport* report) {
    WalkReport ignored;
    WalkReport& told = report != nullptr ? *report : ignored;
    Walk walk;
    Result<GuardedTarget> target = walkTo(requested, walk);
    told = walk.report;
    return target;
}

Status checkFinalName(int folder, const QByteArray& name, const QString& path) {
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? Status() : Status(unwritable(path, errno));
    }
    if (S_ISLNK(info.st_mode)) {
        return refusedLink(path, QStringLiteral("it was put there while the file was written"));
    }
    if (!S_ISREG(info.st_mode)) {
        return notRegular(path);
    }
    return {};
}

}  // namespace foundation::detail
