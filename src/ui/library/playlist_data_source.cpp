/*
 * Turns one playlist or automatic list of the library into table rows, search results and
 * next/previous paging. reloadData() copies the songs into m_entries, and each entry remembers its
 * position in the stored title list, which edits pass back to the library. Edits change the
 * library first, then the rows, then relink the positions, and only then signal the tables. While
 * m_isSearching is set, the row methods read m_searchList, which is filtered from m_entries and
 * has to be rebuilt when they change.
 */
#include "ui/library/playlist_data_source.h"

#include <QVariant>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "ui/library/song_search.h"

namespace ui::library {

PlaylistDataSource::PlaylistDataSource(ListServices services, QString playlistKey)
    : PlaylistDataSource(services, std::move(playlistKey), Kind::ByKey, std::nullopt) {}

PlaylistDataSource::PlaylistDataSource(ListServices services, QString playlistKey, Kind kind,
                                       std::optional<AutomaticList> automatic)
    : m_services(services),
      m_playlistKey(std::move(playlistKey)),
      m_kind(kind),
      m_automatic(automatic) {
    // Nothing can be connected to tableChanged yet, so the signal of this first load reaches no
    // receiver; a screen reads the rows itself after construction.
    reloadData();
}

std::unique_ptr<PlaylistDataSource> PlaylistDataSource::automaticList(ListServices services,
                                                                      AutomaticList list) {
    // The localised list name becomes the key here, and a user playlist may bear the same name, so
    // code that looks the key up in the library has to check m_automatic first. Plain new is used
    // because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<PlaylistDataSource>(new PlaylistDataSource(
        services, automaticListName(list, services.strings), Kind::Automatic, list));
}

std::unique_ptr<PlaylistDataSource> PlaylistDataSource::userPlaylist(ListServices services,
                                                                     QString name) {
    return std::unique_ptr<PlaylistDataSource>(
        new PlaylistDataSource(services, std::move(name), Kind::User, std::nullopt));
}

bool PlaylistDataSource::supports(ListOperation operation) const {
    switch (operation) {
        case ListOperation::SongForIndexPath:
        case ListOperation::NextSong:
        case ListOperation::PreviousSong:
        case ListOperation::PlaylistIndex:
        case ListOperation::ReloadData:
        case ListOperation::IsSearching:
        case ListOperation::Name:
        case ListOperation::NavigationBarName:
            return true;
        default:
            return false;
    }
}

void PlaylistDataSource::tell(TableChange change, int row) {
    Q_EMIT tableChanged(change, row);
}

void PlaylistDataSource::reloadData() {
    ::library::SongBook& book = m_services.book;
    // Only a bare key is resolved by name, and again at each reload. The other two kinds keep what
    // the constructor set, so a user playlist named like an automatic list stays a user playlist.
    if (m_kind == Kind::ByKey) {
        m_automatic = automaticListNamed(m_playlistKey, m_services.strings);
    }
    m_entries.clear();
    QStringList titles;
    if (m_automatic) {
        titles = automaticListTitles(book, *m_automatic);
    } else {
        const qsizetype at = book.playlistNames().indexOf(m_playlistKey);
        const auto playlist = book.playlist(m_playlistKey);
        if (at < 0 || !playlist) {
            return;
        }
        m_playlistIndex = int(at);
        titles = *playlist;
    }
    m_entries.reserve(titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // A title the library no longer holds gets no row; the list keeps it.
        if (auto song = book.song(titles.at(i))) {
            // The index counts skipped titles too. For titles A, X, B with X not in the library,
            // the rows are A with 0 and B with 2, so row 1 edits stored title 2.
            m_entries.append({std::move(*song), i});
        }
    }
    m_footerText.reset();
    // The test is on the stored titles, not on the rows: a playlist whose titles are all missing
    // from the library shows no rows and no warning either.
    if (titles.isEmpty() && !m_isSearching && !m_automatic) {
        m_footerText = m_services.strings.text(QStringLiteral("EMPTY_PLAYLIST_WARNING"));
    }
    if (m_isSearching) {
        // m_searchList holds copies made from the old entries, so the last search text is run
        // again over the new ones.
        buildSearchArrayFrom(m_searchString);
        tell(TableChange::ReloadSearchResults);
    } else {
        tell(TableChange::ReloadList);
    }
}

QList<model::Song> PlaylistDataSource::songsList() const {
    QList<model::Song> songs;
    songs.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        songs.append(entry.song);
    }
    return songs;
}

int PlaylistDataSource::numberOfRows(int) const {
    return int(m_isSearching ? m_searchList.size() : m_entries.size());
}

std::optional<ListRow> PlaylistDataSource::rowAt(TablePosition position) const {
    const int row = position.row;
    const QList<model::Song>* results = m_isSearching ? &m_searchList : nullptr;
    const qsizetype count = results ? results->size() : m_entries.size();
    if (row < 0 || row >= count) {
        return std::nullopt;
    }
    const model::Song& song = results ? results->at(row) : m_entries.at(row).song;
    // The number is the shown row plus one, so during a search it counts results, not playlist
    // places. The title is filled in last; a "%1" inside a title is therefore left as it is.
    const QString text =
        m_automatic ? song.title : QStringLiteral("%1. %2").arg(row + 1).arg(song.title);
    return ListRow{text, composerDetail(song.composer)};
}

std::optional<model::Song> PlaylistDataSource::songForIndexPath(TablePosition position) const {
    const int row = position.row;
    // A search without results falls through to the whole list, the same choice neighbour() makes,
    // whereas rowAt() has no rows to give then.
    if (m_isSearching && !m_searchList.isEmpty()) {
        if (row < 0 || row >= m_searchList.size()) {
            return std::nullopt;
        }
        return m_searchList.at(row);
    }
    if (row < 0 || row >= m_entries.size()) {
        return std::nullopt;
    }
    return m_entries.at(row).song;
}

// A result of 0 can mean either the first song or no match, so callers that must tell these apart
// need another check, as rowOf() provides.
qsizetype PlaylistDataSource::getIndex(const QList<model::Song>& songs, const model::Song& song) {
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (songs.at(i).title == song.title) {
            return i;
        }
    }
    return 0;
}

model::Song PlaylistDataSource::neighbour(const model::Song& song, int step) const {
    // The results while a search has some, else the whole list; a song neither holds
    // stands first.
    const bool inResults = m_isSearching && !m_searchList.isEmpty();
    const qsizetype count = inResults ? m_searchList.size() : m_entries.size();
    const auto songAt = [&](qsizetype i) -> const model::Song& {
        return inResults ? m_searchList.at(i) : m_entries.at(i).song;
    };
    // In a list of three, a song that is not found counts as row 0: step 1 gives row 1, and step
    // -1 gives -1, which is out of range and returns the song itself. Paging does not wrap, so the
    // last song is its own next.
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (songAt(i).title == song.title) {
            at = i;
            break;
        }
    }
    at += step;
    return at >= 0 && at < count ? songAt(at) : song;
}

model::Song PlaylistDataSource::nextSong(const model::Song& song) {
    return neighbour(song, 1);
}

model::Song PlaylistDataSource::previousSong(const model::Song& song) {
    return neighbour(song, -1);
}

void PlaylistDataSource::buildSearchArrayFrom(const QString& text) {
    m_searchList.clear();
    if (text.isEmpty()) {
        return;
    }
    const SearchQuery query(text);
    for (const Entry& entry : m_entries) {
        if (query.matchesSong(entry.song)) {
            m_searchList.append(entry.song);
        }
    }
}

void PlaylistDataSource::searchTextDidChange(const QString& text) {
    if (!text.isEmpty()) {
        // Only the flag changes here; the results for the new text are built by
        // shouldReloadTableForSearchString().
        m_isSearching = true;
        return;
    }
    // The flag has to drop before reloadData(), which picks the table to signal by it. The extra
    // ReloadList below also covers the case where reloadData() returns early, without a signal,
    // because the playlist is gone.
    m_isSearching = false;
    reloadData();
    tell(TableChange::ReloadList);
}

bool PlaylistDataSource::shouldReloadTableForSearchString(const QString& text) {
    // Kept so that a reloadData() during the search can repeat it.
    m_searchString = text;
    buildSearchArrayFrom(text);
    return true;
}

void PlaylistDataSource::searchDidEnd() {
    m_isSearching = false;
    m_searchList.clear();
    tell(TableChange::ReloadList);
}

bool PlaylistDataSource::canEditRow(int row) const {
    // Searching rules editing out because the shown row would then index m_searchList, while
    // moveRow() and removeRow() index m_entries.
    return !m_automatic && !m_isSearching && row >= 0 && row < m_entries.size();
}

// Walks forward through both lists, so the rows must already stand in the library's order; a row
// whose title occurs only before `next` would be dropped. Starting each lookup after the last hit
// keeps duplicates apart: rows A, B, A against titles A, B, A get 0, 1 and 2, not 0, 1 and 0.
void PlaylistDataSource::relinkEntries() {
    const QStringList titles = m_services.book.playlist(m_playlistKey).value_or(QStringList());
    QList<Entry> linked;
    qsizetype next = 0;
    for (Entry& entry : m_entries) {
        const qsizetype at = titles.indexOf(entry.song.title, next);
        if (at >= 0) {
            entry.titleIndex = at;
            next = at + 1;
            linked.append(std::move(entry));
        }
    }
    m_entries = std::move(linked);
}

void PlaylistDataSource::moveRow(int from, int to) {
    if (!canEditRow(from) || !canEditRow(to) || from == to) {
        return;
    }
    // Rows and stored titles can be numbered differently when the library lacks some titles, so
    // both ends are translated before the library is asked to move.
    const qsizetype fromTitle = m_entries.at(from).titleIndex;
    const qsizetype toTitle = m_entries.at(to).titleIndex;
    if (!m_services.book.movePlaylistEntry(m_playlistKey, fromTitle, toTitle)) {
        return;
    }
    // The rows must take the new order before relinkEntries(), which matches in order.
    m_entries.move(from, to);
    relinkEntries();
    tell(TableChange::ReloadListLater);
}

void PlaylistDataSource::removeRow(int row) {
    if (!canEditRow(row)) {
        return;
    }
    ::library::SongBook& book = m_services.book;
    const bool toTrash = m_services.defaults.boolForKey(kRemovedSongsToTrashKey);
    const Entry entry = m_entries.at(row);
    if (!book.removePlaylistEntryWithSettings(m_playlistKey, entry.titleIndex, toTrash)) {
        return;
    }
    // The row goes before the signal, because a directly connected table may ask numberOfRows() at
    // once. Relinking then shifts the later positions: after removing the first of A, B, C, B goes
    // from 1 to 0 and C from 2 to 1.
    m_entries.removeAt(row);
    relinkEntries();
    tell(TableChange::DeleteListRow, row);
    // The delayed reload comes after the row deletion and gives the rows below their new numbers.
    tell(TableChange::ReloadSourceLater);
}

std::optional<qsizetype> PlaylistDataSource::rowOf(const model::Song& song) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).song.title == song.title) {
            return i;
        }
    }
    return std::nullopt;
}

void PlaylistDataSource::removeSongFromCurrentPlaylist(const model::Song& song) {
    // An automatic list has no playlist entries; a user playlist of the same name is
    // not this list.
    if (m_automatic) {
        return;
    }
    ::library::SongBook& book = m_services.book;
    book.removeSongFromPlaylistWithSettings(m_playlistKey, song.title);
    const auto row = rowOf(song);
    if (row) {
        // Takes out the first row of that title only; relinkEntries() drops further ones, as their
        // title is no longer in the playlist.
        m_entries.removeAt(*row);
    }
    relinkEntries();
    // During a search the visible row is in the results table, so the deletion is signalled there
    // and the method returns without a full reload.
    if (m_isSearching) {
        for (qsizetype i = 0; i < m_searchList.size(); ++i) {
            if (m_searchList.at(i).title == song.title) {
                m_searchList.removeAt(i);
                tell(TableChange::DeleteSearchRow, int(i));
                tell(TableChange::ReloadSearchResults);
                break;
            }
        }
        return;
    }
    if (row) {
        tell(TableChange::DeleteListRow, int(*row));
    }
    reloadData();
    tell(TableChange::ReloadListLater);
}

void PlaylistDataSource::clearPlaylist() {
    // An empty optional equals none of these values, so a user playlist passes through all three
    // tests untouched and is just reloaded.
    if (m_automatic == AutomaticList::LastViewed) {
        m_services.book.setRecentList(::library::RecentList::LastViewed, {});
    } else if (m_automatic == AutomaticList::LastImported) {
        m_services.book.setRecentList(::library::RecentList::LastImported, {});
    } else if (m_automatic == AutomaticList::LastEdited) {
        m_services.book.setRecentList(::library::RecentList::LastEdited, {});
    }
    reloadData();
}

}  // namespace ui::library
