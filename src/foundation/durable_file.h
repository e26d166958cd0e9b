#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

#include "foundation/result.h"

// The one way the program writes a file: the bytes go to a temporary file in the
// target's folder, every write and the sync are checked, the temporary file is
// renamed over the target and the folder is synced. A failure at any step leaves the
// old file as it was and reports the system's text ("No space left on device").
// A target that is a symbolic link stays one: the file it leads to is replaced. The
// new file keeps the old one's permissions but set-user-id, set-group-id and sticky
// (and group, where the system allows) when the old one is the writer's; over a file
// another user put there it is the writer's own, with the writer's mode.
// An export to a path the user chose (Links::Guarded) is walked one part at a time from
// open folders and follows a link only where nobody else can have planted it (see
// detail::followsLink): a link in a folder others can write to (a group of other members,
// or everyone), in a sticky folder or in
// another user's is refused ("error.file.shared_link"), and the temporary file is made
// and renamed at the folder reached, so a link planted while the write runs leads it
// nowhere either.
//
// Errors carry the key "error.file.unwritable" (or "error.file.not_regular" for a
// target that is a device, a FIFO or a folder) and "PATH: system text" as detail. A
// failure after the rename (the folder's sync) is "error.file.unconfirmed": the new
// file is in place, but the system could not confirm that it is on the disk.
namespace foundation {

// The steps a durable write makes, for the failure hook.
// Lock: the open of a lock file (FileLock), which the other steps never count.
// NewFileCheck: the new file a library folder's writability is decided by (made and
// removed at once), which the other steps never count either.
// Keep: the second name a commit gives the file it replaces (keepPreviousFile).
enum class DurableStep {
    Open,
    Write,
    Sync,
    Rename,
    SyncFolder,
    Remove,
    Read,
    Lock,
    NewFileCheck,
    Keep
};

// Called before every step with the path it works on; a non-zero errno makes the
// step fail with that error as if the system had refused it. Tests use it to fail any
// write anywhere (or to stop the process at a chosen rename). None by default.
using DurableFailureHook = std::function<int(DurableStep step, const QString& path)>;
void setDurableFailureHook(DurableFailureHook hook);
// The hook's answer for a step taken outside this module (the lock file's open).
int injectedFailure(DurableStep step, const QString& path);

// Which symbolic links a write follows: every one (the program's own files, in its own
// folders), or only those nobody else can have planted (exports to a chosen path).
enum class Links { Follow, Guarded };

// A file being written. Nothing of it is visible at the target until commit()
// succeeds; dropping it before then removes the temporary file.
class DurableFile {
public:
    // Opens a new temporary file beside the file `path` leads to (replacedFileOf); the
    // folder must exist. Refuses a target that exists and is not a regular file. With
    // Links::Guarded the folder is reached through no link others can have planted
    // ("error.file.shared_link") and held open: the file is made and renamed in it.
    static Result<DurableFile> create(const QString& path, Links links = Links::Follow);

    DurableFile(DurableFile&& other) noexcept;
    DurableFile& operator=(DurableFile&& other) noexcept;
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;
    ~DurableFile();

    // The file replaced (symbolic links resolved).
    const QString& path() const { return m_path; }
    const QString& temporaryPath() const { return m_temporaryPath; }

    // Appends bytes; a short write or an error fails, and so does every later step.
    Status write(QByteArrayView bytes);
    // Syncs and closes the temporary file, leaving it beside the target (for a commit
    // of several files that renames them together).
    Status finish();
    // finish(), then renames the temporary file over the target and syncs the folder
    // ("error.file.unconfirmed" when only that sync fails).
    Status commit();
    // Gives up the temporary file without removing it (a commit journal now owns it).
    QString release();

private:
    DurableFile(QString path, QString temporaryPath, int descriptor);
    static Result<DurableFile> createGuarded(const QString& requested);
    Status commitGuarded();
    void discard();

    QString m_path;
    QString m_temporaryPath;
    int m_descriptor = -1;
    bool m_failed = false;
    // A guarded file: the folder it is renamed in (held open) and the names in it.
    int m_folder = -1;
    QByteArray m_name;
    QByteArray m_temporaryName;
};

// Writes `bytes` to `path` durably (DurableFile::create, write, commit).
Status writeFileDurably(const QString& path, QByteArrayView bytes, Links links = Links::Follow);

// Copies the file `from` to `to` durably, in blocks (for audio files too large to hold
// twice). `from` is opened by the guarded open (guarded_open.h), at most `limit` bytes
// (-1: no bound). A failure to read `from` reports its path and the system's text.
Status copyFileDurably(const QString& from, const QString& to, Links links = Links::Follow,
                       qint64 limit = -1);

// Renames `from` over `to` and syncs the folder of `to`; refuses a `to` that exists
// and is not a regular file.
Status replaceFileDurably(const QString& from, const QString& to);
// The rename alone, for a caller that syncs the folders itself once for several files.
Status replaceFile(const QString& from, const QString& to);

// Gives the file `path` the second name `keep` (a hard link; a copy where the file
// system has none), so that a commit can put it back after it was replaced. Fails for
// a file that cannot be linked nor read (an immutable one is refused so, before anything
// is replaced).
Status keepPreviousFile(const QString& path, const QString& keep);

// Removes a file and syncs its folder; a missing file is no failure.
Status removeFileDurably(const QString& path);
// The removal alone.
Status removeFile(const QString& path);

// Syncs a folder, so that renames and removals in it survive a power cut.
Status syncFolder(const QString& folder);

// The file a write to `path` replaces: `path` itself, or where its symbolic links lead
// (a link that leads nowhere yet gives the path it names).
QString replacedFileOf(const QString& path);

// The most the stores read of one file (the library file of 10,000 songs is 5 MB).
inline constexpr qint64 kMaxStoreFileSize = qint64(256) << 20;

// Reads the whole of the regular file at `path`, opened by the guarded open
// (guarded_open.h: links followed only where the guarded write follows them,
// "error.file.shared_link" else): none when nothing is there; "error.file.not_regular"
// for a device, a FIFO, a socket or a folder (never waited on nor read);
// "error.file.too_large" past `limit` bytes;
// "error.file.unreadable" for a failed read or a file that ends before its size, and
// for a symbolic link to nothing (what it names may be on a medium not mounted);
// "error.file.link_loop" for links that never end in a file. The detail is "PATH: reason". Reads go
// through the failure hook (DurableStep::Read).
Result<std::optional<QByteArray>> readRegularFile(const QString& path,
                                                  qint64 limit = kMaxStoreFileSize);

// Fails with "error.file.not_regular" when `path` exists and is not a regular file
// (a device, a FIFO, a socket, a folder); a missing path is fine. Symbolic links are
// followed, as the write would follow them.
Status checkWritableTarget(const QString& path);

// The system's own words for an errno value ("No space left on device").
QString systemErrorText(int error);

}  // namespace foundation
