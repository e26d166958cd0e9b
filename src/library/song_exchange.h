#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "library/input_limits.h"
#include "library/song_link_page.h"
#include "model/song.h"

namespace library {

class SongBook;

// The library's exchange with the outside, a part of it (`SongBook::exchange()`): song
// links, song files, pages and forum code. Each import is one change of the library,
// under its lock, and saves as the library's own changes do; each export reads it under
// its lock.
class SongExchange {
public:
    explicit SongExchange(SongBook& book) : m_book(book) {}
    SongExchange(const SongExchange&) = delete;
    SongExchange& operator=(const SongExchange&) = delete;

    // Song links (song_link_book.cpp): the ImportResultCount of a "zorvib://" link,
    // saved when `save`; of a "zorvibook://" link, always saved. `progress` gets a
    // fraction and a status text under the mutex: it must post. Every import below
    // adds to `refused`, when given, the records it read but refused (a text the
    // library cannot store, a field past its limit), so that none goes without a word.
    using ImportProgress = std::function<void(double, const QString&)>;
    int importSongsFromUrlString(const QString& link, bool save = true,
                                 const ImportProgress& progress = {},
                                 input::RefusedRecords* refused = nullptr);
    int importSongsFromUrlStringOldFormat(const QString& link, const ImportProgress& progress = {},
                                          input::RefusedRecords* refused = nullptr);

    // Song files (song_file_book.cpp). Imports a ".zvb" file of the inbox and
    // deletes it once the import has used it up; a file that gives 0, or a one-song
    // file whose song the library already holds, stays. Saves after a change. The
    // file is read and decoded before the lock is taken, which is held only to add
    // its songs: a save (or a quit's) never waits for the read.
    int importSongsFromFile(const QString& path, input::RefusedRecords* refused = nullptr);
    // Imports a ".zvb" file the user opened: a copy goes into the inbox, and only that
    // copy is ever deleted. 0 when the file cannot be read or copied.
    int importUserSongFile(const QString& path, input::RefusedRecords* refused = nullptr);
    // Where copies of opened song files wait for their import.
    QString inboxFolder() const;
    static void removeFileAtPath(const QString& path);
    std::optional<QByteArray> dataForSong(const model::Song& song, const QString& playlist) const;
    // Every library song when `playlist` is none.
    std::optional<QByteArray> dataForPlaylist(const std::optional<QString>& playlist) const;

    // Song-link pages and forum code (song_link_page_book.cpp); only read the library.
    QString forumCodeForSong(const model::Song& song, const QString& playlist) const;
    std::optional<QString> forumCodeForPlaylist(const QString& name) const;
    QString htmlCodeForSong(const model::Song& song, const QString& playlist) const;
    std::optional<QString> htmlPageForPlaylist(const QString& name) const;
    // `name` names the file the page is written to; it is not part of the page.
    QString htmlPageForBackupNamed(const QString& name) const;
    // Imports every song link of a page's anchors (without saving between them), then
    // sorts and saves once. 0 when no link imported anything; the sum of the links'
    // counts when a playlist was made; 9999 for several links that made no playlist.
    int importSongsFromHtmlPage(const QByteArray& page, input::RefusedRecords* refused = nullptr);

private:
    song_link_page::PageLinks pageLinks() const;
    // A current link of a page: imported without saving, sorting or rebuilding the
    // indexes, which the page does once for all its links.
    int importLinkOfPage(const QString& link, input::RefusedRecords* refused);

    SongBook& m_book;
};

}  // namespace library
