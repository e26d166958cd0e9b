#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>

#include "foundation/result.h"
#include "library/library_data.h"
#include "library/library_file.h"

// The stored forms of the library: the records of the library file and the entries of
// the defaults store.
namespace library::store {

// The defaults entries of the library in the order they are written; an entry
// without a value removes its key.
using DefaultsEntry = std::pair<QString, std::optional<QVariant>>;
QList<DefaultsEntry> defaultsEntries(const LibraryData& data);
// `data` as the settings file stores it: the held entries (library_data.h) back in their
// playlists and the trash, where no song has taken their title since, and none held.
LibraryData withHeldEntries(const LibraryData& data);

// Every defaults key the library reads (the older player-setting keys included).
const QStringList& storedKeys();
// The older per-song player keys, moved to the new one as the library is read and
// removed by the save that writes it.
const QStringList& replacedKeys();

// Reads the library file's records (library_file.h). A file that is missing gives no
// record; one that cannot be read whole fails as readLibraryBytes does, and one that is
// not a property list of a list with "error.library.unreadable".
foundation::Result<QList<library_file::Record>> readLibraryFile(
    const QString& path, library_file::Charts charts = library_file::Charts::Read);
// The library file's bytes, read whole (foundation::readRegularFile): none for a missing
// file; "error.file.unreadable" (a read error, a file shorter than its size),
// "error.file.not_regular" (a device, a FIFO, a folder) or "error.file.too_large".
foundation::Result<std::optional<QByteArray>> readLibraryBytes(const QString& path);
// Writes the songs of `titles` in that order (library_file::encode) atomically: the
// old file stays whole until the new one is.
foundation::Status writeLibraryFile(const QString& path, const QHash<QString, model::Song>& songs,
                                    const QStringList& titles);
// Keeps records the load refused in "UserSongs.plist.rejected-YYYYMMDD-HHMMSS" (UTC,
// a number added when that name exists) beside the library file, as a list of
// records in the library file's format; returns the new path.
foundation::Result<QString> keepRejected(const QString& path, const QVariantList& records,
                                         const QDateTime& now);
// Moves an unreadable library file aside to "UserSongs.plist.corrupt-YYYYMMDD-HHMMSS"
// (UTC) beside it, as the defaults store does with its own file (a number is added
// when that name exists), and returns the new path.
foundation::Result<QString> moveAside(const QString& path, const QDateTime& now);
// The copies moveAside kept beside the library file at `path` that are still there.
QStringList keptCopies(const QString& path);

}  // namespace library::store
