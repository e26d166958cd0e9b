#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "library/library_data.h"
#include "model/song.h"

// Song links wrapped for sharing: forum mark-up and small XHTML pages (one song, a
// playlist, the library backup). Every page keeps each song link inside the address
// of an anchor, so a page can be imported again.
namespace library::song_link_page {

// Addresses the page frame links to ("Made with ..." and its logo).
struct PageLinks {
    QString site;
    QString logo;
};
// The addresses used when the settings hold none.
PageLinks defaultPageLinks();

// "[url=zorvib://RECORD]TITLE[/url] - COMPOSER\n", the title's "." shown as "-".
QString forumCodeForSong(const LibraryData& data, const model::Song& song, const QString& playlist);
// The playlist link, "Individual songs:" and one line per song (linked up to 300 songs,
// numbered without links above). None for an unknown playlist.
std::optional<QString> forumCodeForPlaylist(const LibraryData& data, const QString& name);

// One anchor holding the link of every listed song that exists, with the settings of
// `name` (empty: the main library, shown as "BACKUP"), then "NAME</a>  (COUNT)<br />".
// A list of no such song gives "===" before the name, an empty playlist's link.
QString htmlLinkFromPlaylist(const LibraryData& data, const QStringList& titles,
                             const QString& name);

QString htmlCodeForSong(const LibraryData& data, const model::Song& song, const QString& playlist,
                        const PageLinks& links);
std::optional<QString> htmlPageForPlaylist(const LibraryData& data, const QString& name,
                                           const PageLinks& links);
// The main list under "BACKUP" and every playlist, empty ones too.
QString htmlPageForBackup(const LibraryData& data, const PageLinks& links);

// Text and attribute values as they may stand in the page's mark-up.
QString escapedHtml(const QString& text);

// The addresses of a page's anchors that are song links ("zorvib://", "zorvibook://"),
// in page order. A page that does not parse gives none.
QStringList songLinksInPage(const QByteArray& page);

}  // namespace library::song_link_page
