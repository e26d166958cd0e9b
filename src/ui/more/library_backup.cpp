#include "ui/more/library_backup.h"

#include <QFile>
#include <QSaveFile>

#include "library/input_limits.h"
#include "library/song_book.h"
#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library/song_link_page.h"

namespace ui::more {

QString backupName(const QDate& date) {
    return QStringLiteral("BACKUP %1").arg(date.toString(QStringLiteral("MM-dd-yy")));
}

foundation::Status writeBackup(const ::library::SongBook& book, const QString& path,
                               const QString& name) {
    if (book.userSongTitles().isEmpty()) {
        return foundation::makeError(QStringLiteral("NOTHING_TO_BACKUP"));
    }
    const QByteArray data = book.htmlPageForBackupNamed(name).toUtf8();
    if (data.isEmpty()) {
        return foundation::makeError(QStringLiteral("BACKUP_FAILED"),
                                     QStringLiteral("error creating data from playlist"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        return foundation::makeError(QStringLiteral("BACKUP_FAILED"),
                                     path + QStringLiteral(": ") + file.errorString());
    }
    return foundation::Status::success();
}

namespace {

// A link import opens a one-song link as that song and makes no playlist of it, so
// the backup's one-song playlists are made here, after the page's import.
bool restoreOneSongPlaylists(::library::SongBook& book, const QByteArray& page) {
    namespace link = ::library::song_link;
    bool made = false;
    for (const QString& address : ::library::song_link_page::songLinksInPage(page)) {
        if (!address.startsWith(link::kScheme)) {
            continue;
        }
        const std::optional<QString> text =
            link::unescapedLinkText(QStringView(address).mid(link::kScheme.size()));
        if (!text) {
            continue;
        }
        const QStringList pieces = text->split(link::kClosingToken);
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

foundation::Result<int> restoreBackup(::library::SongBook& book, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return foundation::makeError(QStringLiteral("RESTORE_FAILED"),
                                     path + QStringLiteral(": ") + file.errorString());
    }
    if (file.size() > ::library::input::kMaxPageBytes) {
        return foundation::makeError(QStringLiteral("RESTORE_FAILED"),
                                     path + QStringLiteral(": too large for a backup page"));
    }
    const QByteArray page = file.readAll();
    const int count = book.importSongsFromHtmlPage(page);
    if (count == 0) {
        return foundation::makeError(QStringLiteral("RESTORE_FAILED"), path);
    }
    if (restoreOneSongPlaylists(book, page)) {
        book.savePersistenceDataInBackground();
    }
    return count;
}

}  // namespace ui::more
