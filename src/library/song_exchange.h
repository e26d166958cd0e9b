#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "library/import_outcome.h"
#include "library/input_limits.h"
#include "library/song_link_import.h"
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

    // Every import below gives its ImportOutcome: the ImportResultCount of what it
    // brought in, or the cause of its bringing in nothing (a library that can only be
    // read brings in nothing, asked before anything is read). Each adds to `refused`,
    // when given, the records it read but refused (a text the library cannot store, a
    // field past its limit), so that none goes without a word.
    //
    // Song links: a "zorvib://" link, saved when `save`; a "zorvibook://" link, always
    // saved. A link too long or cut short is refused whole, for that cause. `progress`
    // gets a fraction and a status text under the mutex: it must post.
    using ImportProgress = std::function<void(double, const QString&)>;
    ImportOutcome importSongsFromUrlString(const QString& link, bool save = true,
                                           const ImportProgress& progress = {},
                                           input::RefusedRecords* refused = nullptr);
    ImportOutcome importSongsFromUrlStringOldFormat(const QString& link,
                                                    const ImportProgress& progress = {},
                                                    input::RefusedRecords* refused = nullptr);

    // Song files. Imports a ".zvb" file of the inbox and deletes it once the import has
    // used it up; a file that gives nothing, or a one-song file whose song the library
    // already holds, stays. Saves after a change. The file is read and decoded before
    // the lock is taken, which is held only to add its songs: a save (or a quit's) never
    // waits for the read.
    ImportOutcome importSongsFromFile(const QString& path,
                                      input::RefusedRecords* refused = nullptr);
    // Imports a ".zvb" file the user opened: it is read, a copy of what was read goes into
    // the inbox, and only that copy is ever deleted. Unreadable (or not a regular file,
    // or too large) when the file cannot be read; CopyFailed when the copy cannot be made.
    ImportOutcome importUserSongFile(const QString& path, input::RefusedRecords* refused = nullptr);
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
    // sorts and saves once, as one change. NoSong when no link imported anything; else
    // the sum of the links' counts when a playlist was made, 9999 for several links that
    // made no playlist. A backup page (one of its links names a "BACKUP" list) gives
    // back every playlist it holds, of one song or of none too, each with its own
    // settings, never in place of the main library's (song_link::PlaylistReading).
    // `within`, when given, runs inside the page's change after its links, with their
    // outcome (a restore puts back what the page's settings block carries there).
    using WithinPage = std::function<void(const ImportOutcome&)>;
    ImportOutcome importSongsFromHtmlPage(const QByteArray& page,
                                          input::RefusedRecords* refused = nullptr,
                                          const WithinPage& within = {});
    // The same for the page at `path`, read first (Unreadable, not a regular file, too
    // large: that cause, and nothing is imported).
    ImportOutcome importSongsFromPageFile(const QString& path,
                                          input::RefusedRecords* refused = nullptr);

private:
    song_link_page::PageLinks pageLinks() const;
    // The ReadOnly outcome while the library can only be read. Asked once per import,
    // before any lock of the library is held (the files' lock comes first).
    std::optional<ImportOutcome> readOnlyRefusal();
    // The same, or a link longer than an import may be.
    std::optional<ImportOutcome> linkRefusal(const QString& link);
    ImportOutcome importFileAt(const QString& path, input::RefusedRecords* refused);
    ImportOutcome importPage(const QByteArray& page, input::RefusedRecords* refused,
                             const WithinPage& within);
    // A link of a page: imported without saving, sorting or rebuilding the indexes,
    // which the page does once for all its links.
    int importLinkOfPage(const QString& link, input::RefusedRecords* refused,
                         song_link::PlaylistReading reading);
    int importLegacyLink(const QString& link, const ImportProgress& progress,
                         input::RefusedRecords* refused, song_link::PlaylistReading reading);

    SongBook& m_book;
};

}  // namespace library
