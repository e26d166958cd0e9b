/*
 * Puts new contents in a temporary file beside the target, syncs it, renames it over the target
 * and then syncs the folder, so a failure before the rename leaves the old contents in place. A
 * DurableFile goes through create, write and commit in that order, and one dropped earlier removes
 * its temporary file. Guarded files do the same steps relative to an open folder descriptor
 * instead of by path. The steps that can fail first ask a shared hook, whose errno stands in for
 * the system call's.
 */
#include "foundation/durable_file.h"

#include "foundation/detail/guarded_target.h"
#include "foundation/guarded_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <mutex>
#include <system_error>

namespace foundation {
namespace {

// The permissions a file written over another takes from it: read, write and run for
// owner, group and others, never set-user-id, set-group-id or sticky, so that writing a
// song over a program's file cannot hand out its owner's rights.
constexpr mode_t kSuccessorModeBits = 0777;

// Guards g_hook, which one thread may set while others are writing files.
std::mutex g_hookMutex;
DurableFailureHook g_hook;

// The hook's errno for a step, or 0.
int injected(DurableStep step, const QString& path) {
    DurableFailureHook hook;
    {
        // The hook is copied under the lock and called after it is released, so a slow hook holds
        // up no other thread and a hook may itself call setDurableFailureHook.
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    return hook ? hook(step, path) : 0;
}

Error failure(const QString& path, int error) {
    return makeError(QStringLiteral("error.file.unwritable"),
                     QStringLiteral("%1: %2").arg(path, systemErrorText(error)));
}

// A failure after the new file took the old one's place.
Error unconfirmed(const Error& why) {
    // Keeps the detail but changes the code, so that a caller can tell "the new contents are
    // there, perhaps not lastingly" from "nothing was replaced".
    return makeError(QStringLiteral("error.file.unconfirmed"), why.detail);
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Runs a system call that sets errno, retrying when a signal interrupted it.
template <typename F>
auto retrying(F&& call) {
    for (;;) {
        const auto result = call();
        // errno means something only after a failure, so the result is tested first. Any other
        // errno is left set for the caller to read.
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

QString temporaryNameFor(const QString& path) {
    const QFileInfo info(path);
    const quint32 tag = QRandomGenerator::global()->generate();
    // For /a/song and the tag 0x1f this gives /a/.song.tmp-0000001f. The temporary file must share
    // the target's folder, because a rename cannot cross file systems.
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.tmp-%2").arg(info.fileName()).arg(tag, 8, 16, QLatin1Char('0')));
}

// The new file is the old one's successor when the old one is the writer's own: the same
// permissions (a private 0600 stays private) and group. A file someone else put there
// hands on nothing: the new one is the writer's, with the writer's mode (0666 under the
// umask), never another user's file of mode 0777 that the writer filled.
void takeOverPermissions(int descriptor, const struct stat& old) {
    if (old.st_uid != ::geteuid()) {
        return;
    }
    (void)::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(descriptor, old.st_mode & kSuccessorModeBits);
}

}  // namespace

int injectedFailure(DurableStep step, const QString& path) {
    return injected(step, path);
}

void setDurableFailureHook(DurableFailureHook hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

Status checkWritableTarget(const QString& path) {
    struct stat info {};
    if (::stat(encoded(path).constData(), &info) != 0) {
        return {};  // nothing there yet (or nothing the write could replace anyway)
    }
    // A rename would put a plain file in the place of a device or pipe, so these are refused. stat
    // follows links, so a link to a regular file passes.
    if (!S_ISREG(info.st_mode)) {
        return makeError(QStringLiteral("error.file.not_regular"),
                         QStringLiteral("%1: not a regular file").arg(path));
    }
    return {};
}

// Finds the file behind a link, so that the later rename replaces that file; renaming onto the
// link would replace the link and leave its target with the old contents. A link to nothing gives
// the path it points to, where the file is then made.
QString replacedFileOf(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            break;
        }
        const QString target = info.symLinkTarget();
        if (target.isEmpty()) {
            break;
        }
        current = target;
    }
    return current;
}

Result<std::optional<QByteArray>> readRegularFile(const QString& path, qint64 limit) {
    const auto unreadable = [&path](const QString& reason) {
        return makeError(QStringLiteral("error.file.unreadable"),
                         QStringLiteral("%1: %2").arg(path, reason));
    };
    Result<std::optional<OpenedFile>> opened = openGuarded(path, OpenFor::Reading, limit);
    if (!opened) {
        return opened.error();
    }
    // A success without contents, which lets the caller tell this case from a file that could not
    // be read.
    if (!opened->has_value()) {
        return std::optional<QByteArray>();
    }
    const int descriptor = (*opened)->descriptor();
    const struct stat& info = (*opened)->info();
    const auto tooLarge = [&] {
        return makeError(QStringLiteral("error.file.too_large"),
                         QStringLiteral("%1: larger than %2 bytes").arg(path).arg(limit));
    };
    // Read to its size at once: a buffer grown as it reads ends up larger than the file.
    const auto size = static_cast<qint64>(info.st_size);
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    const auto readSome = [&](char* into, qint64 room) -> ssize_t {
        // An injected error is put in errno, so both loops below report it just as they report a
        // failed read.
        if (const int error = injected(DurableStep::Read, path)) {
            errno = error;
            return -1;
        }
        return retrying([&] { return ::read(descriptor, into, static_cast<size_t>(room)); });
    };
    while (got < size) {
        const ssize_t read = readSome(bytes.data() + got, size - got);
        if (read < 0) {
            return unreadable(systemErrorText(errno));
        }
        // The file shrank after its size was taken. The rest of the buffer was never initialized,
        // so the bytes cannot be returned as they are.
        if (read == 0) {
            return unreadable(
                QStringLiteral("the file ended after %1 of its %2 bytes").arg(got).arg(size));
        }
        got += read;
    }
    // A file that grew since (a program writing it without the lock) is read whole.
    char more[4096];
    // If a file of 10000 bytes has grown to 15000, the first loop reads 10000 and this one 4096,
    // then 904, then 0, which ends it. A file whose size is given as 0 is read entirely here.
    for (;;) {
        const ssize_t read = readSome(more, sizeof more);
        if (read < 0) {
            return unreadable(systemErrorText(errno));
        }
        if (read == 0) {
            break;
        }
        // Tested before the append, so the buffer never grows past the limit.
        if (bytes.size() + read > limit) {
            return tooLarge();
        }
        bytes.append(more, read);
    }
    return std::optional<QByteArray>(std::move(bytes));
}

Result<DurableFile> DurableFile::create(const QString& requested, Links links) {
    if (links == Links::Guarded) {
        return createGuarded(requested);
    }
    const QString path = replacedFileOf(requested);
    if (Status target = checkWritableTarget(path); !target) {
        return target.error();
    }
    struct stat old {};
    // Taken before the new file is made, since the old file's owner, group and mode decide what
    // the new one takes over.
    const bool replacing = ::stat(encoded(path).constData(), &old) == 0;
    // O_EXCL makes the open fail with EEXIST when the name is taken, even by a link, so no
    // existing file is ever reused. Each attempt draws a new tag; any other error ends the loop at
    // once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temporary = temporaryNameFor(path);
        if (const int error = injected(DurableStep::Open, temporary)) {
            return failure(path, error);
        }
        // 0666 under the umask, as a file made by any other program.
        const int descriptor = retrying([&] {
            return ::open(encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          0666);
        });
        if (descriptor >= 0) {
            if (replacing) {
                takeOverPermissions(descriptor, old);
            }
            return DurableFile(path, temporary, descriptor);
        }
        if (errno != EEXIST) {
            return failure(path, errno);
        }
    }
    return failure(path, EEXIST);
}

// The folder is held open and the temporary file is made relative to it, so changing what the path
// leads to afterwards cannot send the write to another folder.
Result<DurableFile> DurableFile::createGuarded(const QString& requested) {
    Result<detail::GuardedTarget> target = detail::openGuardedTarget(requested);
    if (!target) {
        return target.error();
    }
    const QString folderPath = folderOf(target->path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const quint32 tag = QRandomGenerator::global()->generate();
        // The name is kept as bytes for renameat and unlinkat. The path made from it serves the
        // hook, release and the fallback in discard.
        const QByteArray name = '.' + target->name + ".tmp-" + QByteArray::number(tag, 16);
        const QString temporary = QDir(folderPath).filePath(QFile::decodeName(name));
        if (const int error = injected(DurableStep::Open, temporary)) {
            return failure(target->path, error);
        }
        const int descriptor = retrying([&] {
            return ::openat(target->folder.get(), name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (descriptor >= 0) {
            if (target->exists) {
                takeOverPermissions(descriptor, target->old);
            }
            DurableFile file(target->path, temporary, descriptor);
            // The file needs a folder descriptor of its own, as it outlives `target`; discard
            // closes it.
            file.m_folder = ::dup(target->folder.get());
            file.m_name = target->name;
            file.m_temporaryName = name;
            // Without a folder descriptor, the destructor of `file` removes the temporary file by
            // its path instead.
            if (file.m_folder < 0) {
                return failure(target->path, errno);
            }
            return file;
        }
        if (errno != EEXIST) {
            return failure(target->path, errno);
        }
    }
    return failure(target->path, EEXIST);
}

DurableFile::DurableFile(QString path, QString temporaryPath, int descriptor)
    : m_path(std::move(path)),
      m_temporaryPath(std::move(temporaryPath)),
      m_descriptor(descriptor) {}

// The source is left with -1 descriptors and empty temporary names, so its destructor closes
// nothing and removes nothing that now belongs to this object.
DurableFile::DurableFile(DurableFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_temporaryPath(std::exchange(other.m_temporaryPath, QString())),
      m_descriptor(std::exchange(other.m_descriptor, -1)),
      m_failed(other.m_failed),
      m_folder(std::exchange(other.m_folder, -1)),
      m_name(std::move(other.m_name)),
      m_temporaryName(std::exchange(other.m_temporaryName, QByteArray())) {}

DurableFile& DurableFile::operator=(DurableFile&& other) noexcept {
    if (this != &other) {
        // The file held until now is given up first; otherwise its descriptor would leak and its
        // temporary file stay on disk.
        discard();
        m_path = std::move(other.m_path);
        m_temporaryPath = std::exchange(other.m_temporaryPath, QString());
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_failed = other.m_failed;
        m_folder = std::exchange(other.m_folder, -1);
        m_name = std::move(other.m_name);
        m_temporaryName = std::exchange(other.m_temporaryName, QByteArray());
    }
    return *this;
}

DurableFile::~DurableFile() {
    discard();
}

// Can run any number of times, since each descriptor and name is reset once dealt with. After a
// commit the temporary names are empty, so nothing is removed.
void DurableFile::discard() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (m_folder >= 0) {
        // An empty name means the file was committed or released, and only the folder is left to
        // close.
        if (!m_temporaryName.isEmpty()) {
            ::unlinkat(m_folder, m_temporaryName.constData(), 0);
        }
        ::close(m_folder);
        m_folder = -1;
        m_temporaryName.clear();
        // Cleared so that the removal by path below does not run after the one relative to the
        // folder.
        m_temporaryPath.clear();
    }
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(encoded(m_temporaryPath).constData());
        m_temporaryPath.clear();
    }
}

Status DurableFile::write(QByteArrayView bytes) {
    // A failure sticks: after one failed write the temporary file may be cut short, so later
    // writes and finish are refused and commit cannot rename it over the target.
    if (m_failed || m_descriptor < 0) {
        return failure(m_path, EBADF);
    }
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    // The system may take fewer bytes than offered: of 10 bytes it may take 4, and the next round
    // offers the other 6. An empty view writes nothing and succeeds.
    while (left > 0) {
        if (const int error = injected(DurableStep::Write, m_temporaryPath)) {
            m_failed = true;
            return failure(m_path, error);
        }
        const ssize_t written =
            retrying([&] { return ::write(m_descriptor, data, static_cast<size_t>(left)); });
        if (written < 0) {
            m_failed = true;
            return failure(m_path, errno);
        }
        // A write that takes nothing sets no errno and could repeat forever, so it is reported as
        // a full disk.
        if (written == 0) {
            m_failed = true;
            return failure(m_path, ENOSPC);
        }
        data += written;
        left -= written;
    }
    return {};
}

Status DurableFile::finish() {
    if (m_failed || m_descriptor < 0) {
        return failure(m_path, EBADF);
    }
    // The contents must reach the disk before the rename; otherwise a crash could leave the
    // target's name on a file with missing data.
    int error = injected(DurableStep::Sync, m_temporaryPath);
    if (error == 0 && retrying([&] { return ::fsync(m_descriptor); }) != 0) {
        error = errno;
    }
    // Some file systems report a failed write only at close.
    const int closed = ::close(m_descriptor);
    // Forgotten whatever close returned: on Linux the number is free again even after an error,
    // and closing it twice could hit a file opened since.
    m_descriptor = -1;
    // The first error is the one reported, so close counts only after a good sync. An interrupted
    // close is no failure, as the data is already synced.
    if (error == 0 && closed != 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        m_failed = true;
        return failure(m_path, error);
    }
    return {};
}

// finish closes the descriptor, so a second commit, or a write after this one, fails with EBADF.
Status DurableFile::commit() {
    if (Status finished = finish(); !finished) {
        return finished;
    }
    if (m_folder >= 0) {
        return commitGuarded();
    }
    // When this fails the temporary name is still set, and the destructor removes the file.
    if (Status replaced = replaceFile(m_temporaryPath, m_path); !replaced) {
        return replaced;
    }
    // The temporary name no longer exists after the rename, and discard must not remove a file
    // that someone else may make there.
    m_temporaryPath.clear();
    // The rename itself lasts through a crash only once the folder is synced. The target already
    // has its new contents here, hence the separate error.
    if (Status synced = syncFolder(folderOf(m_path)); !synced) {
        return unconfirmed(synced.error());
    }
    return {};
}

Status DurableFile::commitGuarded() {
    int error = injected(DurableStep::Rename, m_path);
    // A link (or anything else) put at the name since the walk is not replaced.
    if (Status target = detail::checkFinalName(m_folder, m_name, m_path); !target) {
        return target;
    }
    // Both names are looked up in the open folder, so the rename stays in it even if the path now
    // leads elsewhere.
    if (error == 0 &&
        ::renameat(m_folder, m_temporaryName.constData(), m_folder, m_name.constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        return failure(m_path, error);
    }
    m_temporaryName.clear();
    m_temporaryPath.clear();
    const QString folder = folderOf(m_path);
    error = injected(DurableStep::SyncFolder, folder);
    if (error == 0) {
        // Opens the same folder again for reading to get a descriptor to sync, whatever mode
        // m_folder was opened with.
        const detail::Descriptor opened(
            retrying([&] { return ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
        if (!opened.valid()) {
            error = errno;
        } else if (retrying([&] { return ::fsync(opened.get()); }) != 0 && errno != EINVAL) {
            error = errno;  // EINVAL: a file system that cannot sync folders
        }
    }
    if (error != 0) {
        return unconfirmed(failure(folder, error));
    }
    return {};
}

// Hands the temporary file to the caller, who must then rename or remove it. The destructor still
// closes the descriptors but removes nothing, and a second call gives an empty path.
QString DurableFile::release() {
    m_temporaryName.clear();
    return std::exchange(m_temporaryPath, QString());
}

Status writeFileDurably(const QString& path, QByteArrayView bytes, Links links) {
    Result<DurableFile> file = DurableFile::create(path, links);
    if (!file) {
        return file.error();
    }
    // On an early return the destructor of `file` removes the temporary file, and the target keeps
    // its old contents.
    if (Status written = file->write(bytes); !written) {
        return written;
    }
    return file->commit();
}

Status copyFileDurably(const QString& from, const QString& to, Links links, qint64 limit) {
    Result<std::optional<OpenedFile>> source = openGuarded(from, OpenFor::Reading, limit);
    if (!source) {
        return source.error();
    }
    // Unlike readRegularFile, a copy has nothing to give for a missing source, so this is an
    // error.
    if (!source->has_value()) {
        return makeError(QStringLiteral("error.file.unreadable"),
                         QStringLiteral("%1: %2").arg(from, systemErrorText(ENOENT)));
    }
    // Made only after the source has opened, so a missing source leaves no trace in the target's
    // folder.
    Result<DurableFile> file = DurableFile::create(to, links);
    if (!file) {
        return file.error();
    }
    // Blocks of 1048576 bytes keep the memory used the same for a file of any size.
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        if (const int error = injected(DurableStep::Read, from)) {
            return makeError(QStringLiteral("error.file.unreadable"),
                             QStringLiteral("%1: %2").arg(from, systemErrorText(error)));
        }
        const ssize_t read =
            retrying([&] { return ::read((*source)->descriptor(), block.data(), size_t(kBlock)); });
        if (read < 0) {
            return makeError(QStringLiteral("error.file.unreadable"),
                             QStringLiteral("%1: %2").arg(from, systemErrorText(errno)));
        }
        if (read == 0) {
            break;
        }
        copied += read;
        // Counts the bytes really read, so a source that grows during the copy is stopped too. A
        // negative limit turns this test off.
        if (limit >= 0 && copied > limit) {
            return makeError(QStringLiteral("error.file.too_large"),
                             QStringLiteral("%1: larger than %2 bytes").arg(from).arg(limit));
        }
        if (Status written = file->write(QByteArrayView(block.constData(), read)); !written) {
            return written;
        }
    }
    return file->commit();
}

Status replaceFileDurably(const QString& from, const QString& to) {
    if (Status replaced = replaceFile(from, to); !replaced) {
        return replaced;
    }
    return syncFolder(folderOf(to));
}

// Replaces the name `to` itself: if it is a link, the link goes and its target stays. create
// therefore resolves links with replacedFileOf before a file gets here.
Status replaceFile(const QString& from, const QString& to) {
    if (Status target = checkWritableTarget(to); !target) {
        return target;
    }
    int error = injected(DurableStep::Rename, to);
    if (error == 0 && ::rename(encoded(from).constData(), encoded(to).constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        return failure(to, error);
    }
    return {};
}

Status keepPreviousFile(const QString& path, const QString& keep) {
    int error = injected(DurableStep::Keep, keep);
    // A hard link gives the old contents a second name without copying them. They survive under
    // `keep` because a later write renames a new file over `path` and does not change the old one
    // in place. An existing `keep` is not replaced: link fails with EEXIST, which is returned as
    // an error.
    if (error == 0 && ::link(encoded(path).constData(), encoded(keep).constData()) != 0) {
        error = errno;
    }
    if (error == 0) {
        return {};
    }
    // File systems without hard links say so in several ways, EPERM among them (which
    // an immutable file, or one of another user's, gives too: its copy serves as well).
    if (error == EPERM || error == EXDEV || error == EOPNOTSUPP || error == ENOSYS ||
        error == EMLINK) {
        return copyFileDurably(path, keep);
    }
    return failure(path, error);
}

Status removeFileDurably(const QString& path) {
    if (Status removed = removeFile(path); !removed) {
        return removed;
    }
    // Runs even when the file was already gone, so an earlier removal that was never synced is
    // made lasting too.
    return syncFolder(folderOf(path));
}

Status removeFile(const QString& path) {
    int error = injected(DurableStep::Remove, path);
    // A file that is not there counts as removed, so the call can be repeated.
    if (error == 0 && ::unlink(encoded(path).constData()) != 0 && errno != ENOENT) {
        error = errno;
    }
    if (error != 0) {
        return failure(path, error);
    }
    return {};
}

Status syncFolder(const QString& folder) {
    if (const int error = injected(DurableStep::SyncFolder, folder)) {
        return failure(folder, error);
    }
    const int descriptor = retrying(
        [&] { return ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (descriptor < 0) {
        return failure(folder, errno);
    }
    // Holds the sync's error, since the close below may overwrite errno.
    int error = 0;
    if (retrying([&] { return ::fsync(descriptor); }) != 0 && errno != EINVAL) {
        error = errno;  // EINVAL: a file system that cannot sync folders
    }
    ::close(descriptor);
    return error == 0 ? Status() : Status(failure(folder, error));
}

QString systemErrorText(int error) {
    // The message comes as a string of its own, with no buffer shared between threads as strerror
    // may use.
    return QString::fromStdString(std::error_code(error, std::system_category()).message());
}

}  // namespace foundation
