#pragma once

#include <QString>

#include <sys/stat.h>

#include <optional>
#include <utility>

#include "foundation/result.h"

// The one way the program opens a file it reads (or locks, or makes anew) in its folders
// and the files it is given to import: the library file, the settings file, the commit
// journal, the lock file, the folder's write check, the inbox, the pages and song files
// it imports. Whatever stands at the path, the open never waits and never reads what is
// no file of the size a store can hold:
//  - the path is walked one part at a time (detail::openGuardedTarget), and a symbolic
//    link is followed only where the guarded write would follow it: the link and its
//    folder belong to the user or root, and nobody else can write to that folder
//    ("error.file.shared_link");
//  - the last part is opened with O_NOFOLLOW and O_NONBLOCK, so a link put there since
//    the walk, a FIFO without a writer or a device never holds the program;
//  - what was opened must be a regular file ("error.file.not_regular": a folder, a
//    FIFO, a device, a socket) of at most `limit` bytes ("error.file.too_large").
// Other failures are "error.file.unreadable" (reading) or "error.file.unwritable" (a
// lock or a new file), with "PATH: reason" as the detail.
namespace foundation {

enum class OpenFor {
    Reading,   // an existing file, read only
    Locking,   // read and write, made (mode 0666 under the umask) when missing
    Creating,  // a new file of that name, never one that is there already
};

// A file the guarded open opened: its descriptor, closed when dropped, and its status.
class OpenedFile {
public:
    OpenedFile(int descriptor, const struct stat& info) : m_descriptor(descriptor), m_info(info) {}
    OpenedFile(OpenedFile&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)), m_info(other.m_info) {}
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();

    int descriptor() const { return m_descriptor; }
    const struct stat& info() const { return m_info; }
    qint64 size() const { return static_cast<qint64>(m_info.st_size); }
    // Hands the descriptor over (the caller closes it).
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor = -1;
    struct stat m_info {};
};

// No bound on the size (a file copied in blocks).
inline constexpr qint64 kNoSizeLimit = -1;

// Opens `path` for `purpose`. None (for Reading) when nothing is there; a symbolic link
// at the path that leads to nothing is "error.file.unreadable" (what it names may be on a
// medium not mounted). `systemError`, when given, gets the errno of a failure the system
// reported (0 for the guards' own refusals), so that a caller can tell a medium that
// cannot be written from a refusal.
Result<std::optional<OpenedFile>> openGuarded(const QString& path, OpenFor purpose, qint64 limit,
                                              int* systemError = nullptr);

}  // namespace foundation
