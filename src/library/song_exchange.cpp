#include "library/song_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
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

using Cause = ImportOutcome::Cause;
using song_link::PlaylistReading;

// Any value above 9998 reads as songs imported without a playlist.
constexpr int kFirstWithoutPlaylist = 9999;

bool madePlaylist(int result) {
    return result >= 2 && result < kFirstWithoutPlaylist;
}

ImportOutcome outcomeOfCount(int result) {
    return result > 0 ? ImportOutcome::imported(result) : ImportOutcome::failed(Cause::NoSong);
}

// What a link's import gives, its records refused passed on to `refused`. A link cut
// short is told apart from a link without songs, as its own cause: a link read in part
// must not pass as whole (the importer refuses it unread, with a record that says so).
ImportOutcome outcomeOfLink(int result, const input::RefusedRecords& ofLink,
                            input::RefusedRecords* refused) {
    const bool cut = std::any_of(ofLink.cbegin(), ofLink.cend(), [](const auto& record) {
        return record.link == 0 && record.refusal.reason == input::Refusal::Reason::Cut;
    });
    if (result == 0 && cut) {
        return ImportOutcome::failed(Cause::Cut);
    }
    if (refused != nullptr) {
        refused->append(ofLink);
    }
    return outcomeOfCount(result);
}

// A page that holds the link of a backup's main list ("BACKUP"): its playlists come
// back as they were (PlaylistReading::BackupPlaylist).
bool isBackupPage(const QStringList& links) {
    return std::any_of(links.cbegin(), links.cend(), [](const QString& link) {
        const std::optional<QString> name = song_link::trailingPlaylistName(link);
        return name && song_link::isBackupName(*name);
    });
}

}  // namespace

std::optional<ImportOutcome> SongExchange::readOnlyRefusal() {
    const foundation::Status writable = m_book.files().writableNow();
    if (!writable && writable.error().key == QLatin1String("LIBRARY_READ_ONLY")) {
        return ImportOutcome::failed(Cause::ReadOnly, writable.error().detail);
    }
    return std::nullopt;
}

std::optional<ImportOutcome> SongExchange::linkRefusal(const QString& link) {
    if (std::optional<ImportOutcome> refusal = readOnlyRefusal()) {
        return refusal;
    }
    if (link.size() > input::kMaxLinkLength) {
        return ImportOutcome::failed(Cause::TooLong);
    }
    return std::nullopt;
}

ImportOutcome SongExchange::importSongsFromUrlString(const QString& link, bool save,
                                                     const ImportProgress& progress,
                                                     input::RefusedRecords* refused) {
    if (std::optional<ImportOutcome> refusal = linkRefusal(link)) {
        return *refusal;
    }
    const qint64 seconds = m_book.secondsSinceReference();
    input::RefusedRecords ofLink;
    const int result = m_book.locked([&](LibraryData& data) {
        return song_link::importSongLink(data, link, save, seconds, progress, true, &ofLink);
    });
    if (result > 0 && save) {
        m_book.savePersistenceDataInBackground();
    }
    return outcomeOfLink(result, ofLink, refused);
}

int SongExchange::importLinkOfPage(const QString& link, input::RefusedRecords* refused,
                                   PlaylistReading reading) {
    const qint64 seconds = m_book.secondsSinceReference();
    return m_book.locked([&](LibraryData& data) {
        return song_link::importSongLink(data, link, false, seconds, {}, false, refused, reading);
    });
}

int SongExchange::importLegacyLink(const QString& link, const ImportProgress& progress,
                                   input::RefusedRecords* refused, PlaylistReading reading) {
    const qint64 seconds = m_book.secondsSinceReference();
    const int result = m_book.locked([&](LibraryData& data) {
        return song_link::importLegacySongLink(data, link, seconds, progress, refused, reading);
    });
    if (result > 0) {
        m_book.savePersistenceDataInBackground();
    }
    return result;
}

ImportOutcome SongExchange::importSongsFromUrlStringOldFormat(const QString& link,
                                                              const ImportProgress& progress,
                                                              input::RefusedRecords* refused) {
    if (std::optional<ImportOutcome> refusal = linkRefusal(link)) {
        return *refusal;
    }
    input::RefusedRecords ofLink;
    const int result = importLegacyLink(link, progress, &ofLink, PlaylistReading::AsLink);
    return outcomeOfLink(result, ofLink, refused);
}

ImportOutcome SongExchange::importSongsFromFile(const QString& path,
                                                input::RefusedRecords* refused) {
    if (std::optional<ImportOutcome> refusal = readOnlyRefusal()) {
        return *refusal;
    }
    return importFileAt(path, refused);
}

ImportOutcome SongExchange::importFileAt(const QString& path, input::RefusedRecords* refused) {
    const foundation::Result<QByteArray> bytes =
        input::readInputFile(path, input::kMaxSongFileBytes);
    if (!bytes) {
        foundation::log("%@", bytes.error().detail);
        return ImportOutcome::readFailed(path, bytes.error());
    }
    // Read before the library's lock is taken: a long read must not keep a save (or a
    // quit's) waiting. The lock is held only to add what was read.
    const std::optional<song_file::ArchiveContent> content = song_file::readSongArchive(*bytes);
    if (!content) {
        return ImportOutcome::failed(Cause::NoSong);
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
    return outcomeOfCount(imported.result);
}

ImportOutcome SongExchange::importUserSongFile(const QString& path,
                                               input::RefusedRecords* refused) {
    if (std::optional<ImportOutcome> refusal = readOnlyRefusal()) {
        return *refusal;
    }
    // Read through the importers' reader (no FIFO or device, a bounded size), so that a
    // file that cannot be read is told as such, apart from a copy that could not be made.
    const foundation::Result<QByteArray> bytes =
        input::readInputFile(path, input::kMaxSongFileBytes);
    if (!bytes) {
        foundation::log("not imported: %@", bytes.error().detail);
        return ImportOutcome::readFailed(path, bytes.error());
    }
    // Each copy gets a folder of its own: the file name names the playlist, so the
    // copy keeps it even when another file of that name waits in the inbox.
    const QString folder = QDir(inboxFolder()).filePath(QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkpath(folder)) {
        return ImportOutcome::failed(Cause::CopyFailed, path,
                                     QStringLiteral("%1: the folder cannot be made").arg(folder));
    }
    const QString copy = QDir(folder).filePath(QFileInfo(path).fileName());
    // A copy the disk did not confirm is there all the same: it is read at once.
    if (const foundation::Status written = foundation::writeFileDurably(copy, *bytes);
        !written && written.error().key != QLatin1String("error.file.unconfirmed")) {
        QDir(folder).removeRecursively();
        foundation::log("not imported, the copy failed: %@", written.error().detail);
        return ImportOutcome::failed(Cause::CopyFailed, path, written.error().detail);
    }
    ImportOutcome outcome = importFileAt(copy, refused);
    // The copy is ours alone: whatever the import made of it (refused, or a song the
    // library already holds), nothing of it stays in the inbox.
    QDir(folder).removeRecursively();
    // A copy that does not read back is a copy that failed; the user's file is named.
    if (!outcome.ok() && outcome.cause() != Cause::NoSong) {
        return ImportOutcome::failed(Cause::CopyFailed, path, outcome.reason());
    }
    return outcome;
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

ImportOutcome SongExchange::importSongsFromHtmlPage(const QByteArray& page,
                                                    input::RefusedRecords* refused,
                                                    const WithinPage& within) {
    if (std::optional<ImportOutcome> refusal = readOnlyRefusal()) {
        return *refusal;
    }
    return importPage(page, refused, within);
}

ImportOutcome SongExchange::importSongsFromPageFile(const QString& path,
                                                    input::RefusedRecords* refused) {
    if (std::optional<ImportOutcome> refusal = readOnlyRefusal()) {
        return *refusal;
    }
    const foundation::Result<QByteArray> bytes = input::readInputFile(path, input::kMaxPageBytes);
    if (!bytes) {
        foundation::log("not imported: %@", bytes.error().detail);
        return ImportOutcome::readFailed(path, bytes.error());
    }
    return importPage(*bytes, refused, {});
}

ImportOutcome SongExchange::importPage(const QByteArray& page, input::RefusedRecords* refused,
                                       const WithinPage& within) {
    if (page.size() > input::kMaxPageBytes) {
        return ImportOutcome::failed(Cause::TooLarge);
    }
    const QStringList links = song_link_page::songLinksInPage(page);
    const PlaylistReading reading =
        isBackupPage(links) ? PlaylistReading::BackupPlaylist : PlaylistReading::AsLink;
    int sum = 0;
    int importing = 0;  // links that imported something (an empty playlist too)
    bool playlists = false;
    ImportOutcome outcome = ImportOutcome::failed(Cause::NoSong);
    // The page goes in as one change: a save never stores some of its links.
    m_book.changeAtOnce([&] {
        qsizetype linkNumber = 0;
        for (const QString& link : links) {
            ++linkNumber;
            input::RefusedRecords refusedOfLink;
            const qsizetype playlistsBefore = m_book.playlistNames().size();
            const int result = link.startsWith(song_link::kLegacyScheme)
                                   ? importLegacyLink(link, {}, &refusedOfLink, reading)
                                   : importLinkOfPage(link, &refusedOfLink, reading);
            if (refused != nullptr) {
                for (input::RefusedRecord& record : refusedOfLink) {
                    record.link = linkNumber;
                    refused->append(record);
                }
            }
            sum += result;
            const bool made = result > 0 || m_book.playlistNames().size() > playlistsBefore;
            importing += made ? 1 : 0;
            playlists = playlists || madePlaylist(result);
        }
        // The indexes once for every link: one rebuild per link made a page of many
        // one-song links cost a whole-library rebuild per song.
        m_book.finaliseSongsToUntrash();
        if (importing > 0) {
            m_book.sortEverything();
            // A sum of one-song links would read as the size of a playlist that was
            // never made; a page of empty playlists alone brought in no song to count.
            const bool withoutPlaylist = (!playlists && importing > 1) || sum == 0;
            outcome = ImportOutcome::imported(withoutPlaylist ? kFirstWithoutPlaylist : sum);
        }
        if (within) {
            within(outcome);
        }
    });
    if (importing > 0) {
        m_book.savePersistenceDataInBackground();
    }
    return outcome;
}

}  // namespace library
