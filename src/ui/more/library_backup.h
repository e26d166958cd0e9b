#pragma once

#include <QDate>
#include <QString>

#include "foundation/result.h"
#include "library/input_limits.h"
#include "ui/more/backup_settings.h"

namespace foundation {
class Defaults;
}
namespace library {
class SongBook;
}

namespace ui::more {

// "BACKUP MM-dd-yy": the backup page's name for `date` (3 February 2015: BACKUP 02-03-15).
QString backupName(const QDate& date);

// Writes the library's backup page (a song-link page of the main list and of every
// playlist, with the settings of `keys` in `defaults`, the songs' own settings and the
// playlists) to `path`, whole or not at all: a failed write leaves whatever was at
// `path` as it was. "NOTHING_TO_BACKUP" for a library without user songs;
// "BACKUP_FAILED" with the system's reason when the file cannot be written.
foundation::Status writeBackup(::library::SongBook& book, const foundation::Defaults& defaults,
                               const QList<BackedUpSetting>& keys, const QString& path,
                               const QString& name);

struct Restored {
    int count = 0;          // the import's count
    bool settings = false;  // the page gave settings back (not a backup of an older program)
    // The records the library could not store, left out of the restore.
    ::library::input::RefusedRecords refused;
};

// Imports every song and playlist of a backup page at `path` and puts back the
// settings it carries (those of `keys`), then saves the library and synchronises
// `defaults`. "RESTORE_FAILED" when the file is no regular file of at most a page's
// size or cannot be read, its settings are not ours (nothing is changed then) or it
// holds no song link that imports (the detail then names the refused records).
foundation::Result<Restored> restoreBackup(::library::SongBook& book,
                                           foundation::Defaults& defaults,
                                           const QList<BackedUpSetting>& keys, const QString& path);

}  // namespace ui::more
