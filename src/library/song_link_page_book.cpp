#include "foundation/defaults.h"
#include "library/input_limits.h"
#include "library/song_book.h"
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

song_link_page::PageLinks SongBook::pageLinks() const {
    song_link_page::PageLinks links = song_link_page::defaultPageLinks();
    const QString site = m_defaults.stringForKey(QStringLiteral("ZVB_HTML_SITE_ADDRESS"));
    const QString logo = m_defaults.stringForKey(QStringLiteral("ZVB_HTML_LOGO_ADDRESS"));
    if (!site.isEmpty()) {
        links.site = site;
    }
    if (!logo.isEmpty()) {
        links.logo = logo;
    }
    return links;
}

QString SongBook::forumCodeForSong(const model::Song& song, const QString& playlist) const {
    return locked([&](const LibraryData& data) {
        return song_link_page::forumCodeForSong(data, song, playlist);
    });
}

std::optional<QString> SongBook::forumCodeForPlaylist(const QString& name) const {
    return locked(
        [&](const LibraryData& data) { return song_link_page::forumCodeForPlaylist(data, name); });
}

QString SongBook::htmlCodeForSong(const model::Song& song, const QString& playlist) const {
    const song_link_page::PageLinks links = pageLinks();
    return locked([&](const LibraryData& data) {
        return song_link_page::htmlCodeForSong(data, song, playlist, links);
    });
}

std::optional<QString> SongBook::htmlPageForPlaylist(const QString& name) const {
    const song_link_page::PageLinks links = pageLinks();
    return locked([&](const LibraryData& data) {
        return song_link_page::htmlPageForPlaylist(data, name, links);
    });
}

QString SongBook::htmlPageForBackupNamed(const QString&) const {
    const song_link_page::PageLinks links = pageLinks();
    return locked(
        [&](const LibraryData& data) { return song_link_page::htmlPageForBackup(data, links); });
}

int SongBook::importSongsFromHtmlPage(const QByteArray& page, input::RefusedRecords* refused) {
    if (page.size() > input::kMaxPageBytes) {
        return 0;
    }
    int sum = 0;
    int importing = 0;  // links that imported something
    bool playlists = false;
    // The page goes in as one change: a save never stores some of its links.
    changeAtOnce([&] {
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
        finaliseSongsToUntrash();
        if (importing > 0) {
            sortEverything();
        }
    });
    if (importing == 0) {
        return 0;
    }
    savePersistenceDataInBackground();
    // A sum of one-song links would read as the size of a playlist that was never made.
    if (!playlists && importing > 1) {
        return kFirstWithoutPlaylist;
    }
    return sum;
}

}  // namespace library
