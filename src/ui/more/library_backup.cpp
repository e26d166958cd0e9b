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

// A link import opens a one-song link as that song and makes no playlist of it, so
// the one-song playlists of a backup without its settings block are made here, after
// the page's import.
bool restoreOneSongPlaylists(::library::SongBook& book, const QList<QStringList>& links) {
    namespace link = ::library::song_link;
    bool made = false;
    for (const QStringList& pieces : links) {
        if (pieces.size() != 2) {
            continue;
        }
        const QString name = link::importedPlaylistName(pieces.last());
        const std::optional<model::Song> song = link::songFromSongString(pieces.first());
        if (name.isEmpty() || link::isBackupName(name) || !song ||
            !book.containsSong(song->title) || book.playlist(name)) {
            continue;
        }
        if (book.createPlaylist(name) && book.addSongToPlaylist(name, song->title)) {
            made = true;
        }
    }
    return made;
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
        return foundation::makeError(QStringLiteral("RESTORE_FAILED"), read.error().detail);
    }
    const QByteArray& page = read.value();
    // Read before anything is imported, so a page whose settings are not ours changes nothing.
    foundation::Result<std::optional<BackupContent>> content = backupContentOfPage(page, keys);
    if (!content.ok()) {
        return foundation::makeError(content.error().key,
                                     path + QStringLiteral(": ") + content.error().detail);
    }
    // The page's songs and playlists and the settings they carry go in as one change: a
    // save, and a crash after it, never finds the library half restored.
    ::library::input::RefusedRecords refused;
    int count = 0;
    bool madePlaylists = false;
    book.changeAtOnce([&] {
        const QStringList playlistsBefore = book.playlistNames();
        count = book.exchange().importSongsFromHtmlPage(page, &refused);
        if (count == 0) {
            return;
        }
        if (const std::optional<BackupContent>& carried = content.value()) {
            applyBackupToLibrary(*carried, songsOfPage(linkPiecesOfPage(page)), playlistsBefore,
                                 book);
        } else {
            madePlaylists = restoreOneSongPlaylists(book, linkPiecesOfPage(page));
        }
    });
    if (count == 0) {
        const QString named = ::library::input::refusedRecordsText(refused);
        return foundation::makeError(
            QStringLiteral("RESTORE_FAILED"),
            named.isEmpty() ? path : path + QStringLiteral("\n\n") + named);
    }
    Restored restored{count, false, refused};
    if (const std::optional<BackupContent>& carried = content.value()) {
        applyBackupSettings(*carried, defaults);
        restored.settings = true;
        const foundation::Status synced = defaults.synchronize();
        if (!synced.ok()) {
            foundation::log("The restored settings could not be written: %@",
                            synced.error().detail);
        }
        book.savePersistenceDataInBackground();
    } else if (madePlaylists) {
        book.savePersistenceDataInBackground();
    }
    return restored;
}

}  // namespace ui::more
