#include "ui/more/library_backup.h"

#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/log.h"
#include "library/input_limits.h"
#include "library/song_book.h"
#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library/song_link_page.h"

namespace ui::more {

QString backupName(const QDate& date) {
    return QStringLiteral("BACKUP %1").arg(date.toString(QStringLiteral("MM-dd-yy")));
}

foundation::Status writeBackup(::library::SongBook& book, const foundation::Defaults& defaults,
                               const QList<BackedUpSetting>& keys, const QString& path,
                               const QString& name) {
    if (book.userSongTitles().isEmpty()) {
        return foundation::makeError(QStringLiteral("NOTHING_TO_BACKUP"));
    }
    const QString page = book.exchange().htmlPageForBackupNamed(name);
    const QByteArray data =
        page.isEmpty()
            ? QByteArray()
            : pageWithBackupContent(page, currentBackupContent(book, defaults, keys)).toUtf8();
    if (data.isEmpty()) {
        return foundation::makeError(QStringLiteral("BACKUP_FAILED"),
                                     QStringLiteral("error creating data from playlist"));
    }
    // A path the user chose: written as every export is, through no link planted on the way.
    if (const foundation::Status written =
            foundation::writeFileDurably(path, data, foundation::Links::Guarded);
        !written) {
        if (written.error().key == QLatin1String("error.file.unconfirmed")) {
            // The backup is in place; only the disk's confirmation is missing.
            foundation::log("The backup was written, but the disk did not confirm it: %@",
                            written.error().detail);
            return foundation::Status::success();
        }
        return foundation::makeError(QStringLiteral("BACKUP_FAILED"), written.error().detail);
    }
    return foundation::Status::success();
}

namespace {

// The unescaped texts of the page's current links, each split into its pieces (the
// records, then for a playlist its name).
QList<QStringList> linkPiecesOfPage(const QByteArray& page) {
    namespace link = ::library::song_link;
    QList<QStringList> links;
    for (const QString& address : ::library::song_link_page::songLinksInPage(page)) {
        if (!address.startsWith(link::kScheme)) {
            continue;
        }
        if (const std::optional<QString> text =
                link::unescapedLinkText(QStringView(address).mid(link::kScheme.size()))) {
            links << text->split(link::kClosingToken);
        }
    }
    return links;
}

// The records of the page's links, by title.
QHash<QString, model::Song> songsOfPage(const QList<QStringList>& links) {
    QHash<QString, model::Song> songs;
    for (const QStringList& pieces : links) {
        for (const QString& record : pieces) {
            if (const auto song = ::library::song_link::songFromSongString(record)) {
                songs.insert(song->title, *song);
            }
        }
    }
    return songs;
}

}  // namespace

foundation::Result<Restored> restoreBackup(::library::SongBook& book,
                                           foundation::Defaults& defaults,
                                           const QList<BackedUpSetting>& keys,
                                           const QString& path) {
    // Through the importers' reader: a FIFO or a device picked in the dialog would
    // otherwise block the window, a huge file fill its memory.
    const foundation::Result<QByteArray> read =
        ::library::input::readInputFile(path, ::library::input::kMaxPageBytes);
    if (!read.ok()) {
        foundation::log("not restored: %@", read.error().detail);
        return foundation::makeError(
            QStringLiteral("RESTORE_FAILED"),
            ::library::ImportOutcome::readFailed(path, read.error()).message());
    }
    const QByteArray& page = read.value();
    // Read before anything is imported, so a page whose settings are not ours changes nothing.
    foundation::Result<std::optional<BackupContent>> content = backupContentOfPage(page, keys);
    if (!content.ok()) {
        return foundation::makeError(content.error().key,
                                     path + QStringLiteral(": ") + content.error().detail);
    }
    // The page's songs and playlists and the settings they carry go in as one change: a
    // save, and a crash after it, never finds the library half restored. The page's
    // import gives back every playlist its links hold; the block puts back the rest.
    ::library::input::RefusedRecords refused;
    const std::optional<BackupContent>& carried = content.value();
    const QStringList playlistsBefore = book.playlistNames();
    const ::library::ImportOutcome outcome = book.exchange().importSongsFromHtmlPage(
        page, &refused, [&](const ::library::ImportOutcome& imported) {
            if (imported.ok() && carried) {
                applyBackupToLibrary(*carried, songsOfPage(linkPiecesOfPage(page)), playlistsBefore,
                                     book);
            }
        });
    if (!outcome.ok()) {
        // The cause, in its own words: a library that can only be read, or a page of no song
        // (with the records it refused).
        const QString named = ::library::input::refusedRecordsText(refused);
        const QString why =
            outcome.cause() == ::library::ImportOutcome::Cause::NoSong ? path : outcome.message();
        return foundation::makeError(QStringLiteral("RESTORE_FAILED"),
                                     named.isEmpty() ? why : why + QStringLiteral("\n\n") + named);
    }
    const int count = outcome.count();
    Restored restored{count, false, refused};
    if (carried) {
        applyBackupSettings(*carried, defaults);
        restored.settings = true;
        const foundation::Status synced = defaults.synchronize();
        if (!synced.ok()) {
            foundation::log("The restored settings could not be written: %@",
                            synced.error().detail);
        }
        book.savePersistenceDataInBackground();
    }
    return restored;
}

}  // namespace ui::more
