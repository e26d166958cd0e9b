#include "library/song_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <utility>

#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/log.h"
#include "library/input_limits.h"
#include "library/song_book.h"
#include "library/song_file.h"
#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library/song_link_page.h"

namespace library {
namespace {

// Any value above 9998 reads as songs imported without a playlist.
constexpr int kFirstWithoutPlaylist = 9999;

bool madePlaylist(int result) {
    return result >= 2 && result < kFirstWithoutPlaylist;
}

}  // namespace

int SongExchange::importSongsFromUrlString(const QString& link, bool save,
                                           const ImportProgress& progress,
                                           input::RefusedRecords* refused) {
    const qint64 seconds = m_book.secondsSinceReference();
    const int result = m_book.locked([&](LibraryData& data) {
        return song_link::importSongLink(data, link, save, seconds, progress, true, refused);
    });
    if (result > 0 && save) {
        m_book.savePersistenceDataInBackground();
    }
    return result;
}

int SongExchange::importLinkOfPage(const QString& link, input::RefusedRecords* refused) {
    const qint64 seconds = m_book.secondsSinceReference();
    return m_book.locked([&](LibraryData& data) {
        return song_link::importSongLink(data, link, false, seconds, {}, false, refused);
    });
}

int SongExchange::importSongsFromUrlStringOldFormat(const QString& link,
                                                    const ImportProgress& progress,
                                                    input::RefusedRecords* refused) {
    const qint64 seconds = m_book.secondsSinceReference();
    const int result = m_book.locked([&](LibraryData& data) {
        return song_link::importLegacySongLink(data, link, seconds, progress, refused);
    });
    if (result > 0) {
        m_book.savePersistenceDataInBackground();
    }
    return result;
}

int SongExchange::importSongsFromFile(const QString& path, input::RefusedRecords* refused) {
    if (path.isEmpty()) {
        return 0;
    }
    const foundation::Result<QByteArray> bytes =
        input::readInputFile(path, input::kMaxSongFileBytes);
    if (!bytes) {
        foundation::log("%@", bytes.error().detail);
        return 0;
    }
    // Read before the library's lock is taken: a long read must not keep a save (or a
    // quit's) waiting. The lock is held only to add what was read.
    const std::optional<song_file::ArchiveContent> content = song_file::readSongArchive(*bytes);
    if (!content) {
        return 0;
    }
    const song_file::FileImport imported = m_book.locked(
        [&](LibraryData& data) { return song_file::importArchiveContent(data, *content, path); });
    if (refused != nullptr) {
        refused->append(imported.refused);
    }
    if (imported.consumed) {
        m_book.savePersistenceDataInBackground();
        removeFileAtPath(path);
    }
    return imported.result;
}

int SongExchange::importUserSongFile(const QString& path, input::RefusedRecords* refused) {
    // A FIFO or a device would be copied without end; a huge file is refused unread.
    const QFileInfo source(path);
    if (!source.isFile() || source.size() > input::kMaxSongFileBytes) {
        foundation::log("not imported, no regular file of at most %@ bytes: %@",
                        QString::number(input::kMaxSongFileBytes), path);
        return 0;
    }
    // Each copy gets a folder of its own: the file name names the playlist, so the
    // copy keeps it even when another file of that name waits in the inbox.
    const QString folder = QDir(inboxFolder()).filePath(QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkpath(folder)) {
        return 0;
    }
    const QString copy = QDir(folder).filePath(QFileInfo(path).fileName());
    if (!foundation::copyFileDurably(path, copy, foundation::Links::Guarded,
                                     input::kMaxSongFileBytes)) {
        QDir(folder).removeRecursively();
        return 0;
    }
    const int result = importSongsFromFile(copy, refused);
    // The copy is ours alone: whatever the import made of it (refused, or a song the
    // library already holds), nothing of it stays in the inbox.
    QDir(folder).removeRecursively();
    return result;
}

QString SongExchange::inboxFolder() const {
    return QDir(m_book.m_documentsFolder).filePath(QStringLiteral("Inbox"));
}

void SongExchange::removeFileAtPath(const QString& path) {
    QFile file(path);
    if (!file.remove()) {
        foundation::log("error deleting imported .zvb file: %@", file.errorString());
    }
}

std::optional<QByteArray> SongExchange::dataForSong(const model::Song& song,
                                                    const QString& playlist) const {
    return std::as_const(m_book).locked(
        [&](const LibraryData& data) { return song_file::dataForSong(data, song, playlist); });
}

std::optional<QByteArray> SongExchange::dataForPlaylist(
    const std::optional<QString>& playlist) const {
    return std::as_const(m_book).locked(
        [&](const LibraryData& data) { return song_file::dataForPlaylist(data, playlist); });
}

song_link_page::PageLinks SongExchange::pageLinks() const {
    song_link_page::PageLinks links = song_link_page::defaultPageLinks();
    const QString site = m_book.m_defaults.stringForKey(QStringLiteral("ZVB_HTML_SITE_ADDRESS"));
    const QString logo = m_book.m_defaults.stringForKey(QStringLiteral("ZVB_HTML_LOGO_ADDRESS"));
    if (!site.isEmpty()) {
        links.site = site;
    }
    if (!logo.isEmpty()) {
        links.logo = logo;
    }
    return links;
}

QString SongExchange::forumCodeForSong(const model::Song& song, const QString& playlist) const {
    return std::as_const(m_book).locked([&](const LibraryData& data) {
        return song_link_page::forumCodeForSong(data, song, playlist);
    });
}

std::optional<QString> SongExchange::forumCodeForPlaylist(const QString& name) const {
    return std::as_const(m_book).locked(
        [&](const LibraryData& data) { return song_link_page::forumCodeForPlaylist(data, name); });
}

QString SongExchange::htmlCodeForSong(const model::Song& song, const QString& playlist) const {
    const song_link_page::PageLinks links = pageLinks();
    return std::as_const(m_book).locked([&](const LibraryData& data) {
        return song_link_page::htmlCodeForSong(data, song, playlist, links);
    });
}

std::optional<QString> SongExchange::htmlPageForPlaylist(const QString& name) const {
    const song_link_page::PageLinks links = pageLinks();
    return std::as_const(m_book).locked([&](const LibraryData& data) {
        return song_link_page::htmlPageForPlaylist(data, name, links);
    });
}

QString SongExchange::htmlPageForBackupNamed(const QString&) const {
    const song_link_page::PageLinks links = pageLinks();
    return std::as_const(m_book).locked(
        [&](const LibraryData& data) { return song_link_page::htmlPageForBackup(data, links); });
}

int SongExchange::importSongsFromHtmlPage(const QByteArray& page, input::RefusedRecords* refused) {
    if (page.size() > input::kMaxPageBytes) {
        return 0;
    }
    int sum = 0;
    int importing = 0;  // links that imported something
    bool playlists = false;
    // The page goes in as one change: a save never stores some of its links.
    m_book.changeAtOnce([&] {
        qsizetype linkNumber = 0;
        for (const QString& link : song_link_page::songLinksInPage(page)) {
            ++linkNumber;
            input::RefusedRecords refusedOfLink;
            const int result = link.startsWith(song_link::kLegacyScheme)
                                   ? importSongsFromUrlStringOldFormat(link, {}, &refusedOfLink)
                                   : importLinkOfPage(link, &refusedOfLink);
            if (refused != nullptr) {
                for (input::RefusedRecord& record : refusedOfLink) {
                    record.link = linkNumber;
                    refused->append(record);
                }
            }
            sum += result;
            importing += result > 0 ? 1 : 0;
            playlists = playlists || madePlaylist(result);
        }
        // The indexes once for every link: one rebuild per link made a page of many
        // one-song links cost a whole-library rebuild per song.
        m_book.finaliseSongsToUntrash();
        if (importing > 0) {
            m_book.sortEverything();
        }
    });
    if (importing == 0) {
        return 0;
    }
    m_book.savePersistenceDataInBackground();
    // A sum of one-song links would read as the size of a playlist that was never made.
    if (!playlists && importing > 1) {
        return kFirstWithoutPlaylist;
    }
    return sum;
}

}  // namespace library
