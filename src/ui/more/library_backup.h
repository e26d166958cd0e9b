#pragma once

#include <QDate>
#include <QString>

#include "foundation/result.h"

namespace library {
class SongBook;
}

namespace ui::more {

// "BACKUP MM-dd-yy": the backup page's name for `date` (3 February 2015: BACKUP 02-03-15).
QString backupName(const QDate& date);

// Writes the library's backup page (a song-link page of the main list and of every
// playlist) to `path`, whole or not at all: a failed write leaves whatever was at `path`
// as it was. "NOTHING_TO_BACKUP" for a library without user songs; "BACKUP_FAILED"
// with the system's reason when the file cannot be written.
foundation::Status writeBackup(const ::library::SongBook& book, const QString& path,
                               const QString& name);

// Imports every song and playlist of a backup page at `path`; the import's count.
// "RESTORE_FAILED" when the file cannot be read or holds no song link that imports.
foundation::Result<int> restoreBackup(::library::SongBook& book, const QString& path);

}  // namespace ui::more
