/*
 * Supplies the songs filed under one composer or style, and the list of styles itself. The shared
 * base class does the row lookups and the stepping between songs, and calls songs() afresh each
 * time; its subclasses override that with their own query on the book, using the key fixed at
 * construction. Rows therefore follow the book's current contents, and a row number should not be
 * kept across a change to it.
 */
#include "ui/library/indexed_songs_data_source.h"

#include "library/song_book.h"
#include "library/song_index.h"

namespace ui::library {

IndexedSongsDataSource::IndexedSongsDataSource(const ::library::SongBook& book, QString key)
    : m_book(book), m_key(std::move(key)) {}

bool IndexedSongsDataSource::supports(ListOperation operation) const {
    switch (operation) {
        case ListOperation::SongForIndexPath:
        case ListOperation::NextSong:
        case ListOperation::PreviousSong:
        case ListOperation::Name:
        case ListOperation::NavigationBarName:
            return true;
        // An operation without a case above is refused, so a new one has to be added here before
        // the list offers it.
        default:
            return false;
    }
}

// The section is ignored, as all songs form one run of rows.
int IndexedSongsDataSource::numberOfRows(int) const {
    return int(songs().size());
}

std::optional<ListRow> IndexedSongsDataSource::rowAt(TablePosition position) const {
    const auto song = songForIndexPath(position);
    if (!song) {
        return std::nullopt;
    }
    return ListRow{song->title, composerDetail(song->composer)};
}

std::optional<model::Song> IndexedSongsDataSource::songForIndexPath(TablePosition position) const {
    const QList<model::Song> list = songs();
    // The row may come from before the book changed, so one outside the present list gives no
    // song, and rowAt in turn gives no row.
    if (position.row < 0 || position.row >= list.size()) {
        return std::nullopt;
    }
    return list.at(position.row);
}

std::optional<int> IndexedSongsDataSource::rowOf(const QString& title) const {
    const QList<model::Song> list = songs();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Titles must match exactly, case included, and the first match wins.
        if (list.at(i).title == title) {
            return int(i);
        }
    }
    return std::nullopt;
}

model::Song IndexedSongsDataSource::nextSong(const model::Song& song) {
    return neighbour(song, 1);
}

model::Song IndexedSongsDataSource::previousSong(const model::Song& song) {
    return neighbour(song, -1);
}

// Finds the song by title alone and steps from there without wrapping. In a list of three,
// stepping by 1 from index 2 gives 3, which is out of range, so the song passed in comes back. A
// song that is not in the list is also returned as it was, so callers see the end of the list as
// an unchanged song.
model::Song IndexedSongsDataSource::neighbour(const model::Song& song, int step) const {
    const QList<model::Song> list = songs();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).title == song.title) {
            const qsizetype at = i + step;
            return at >= 0 && at < list.size() ? list.at(at) : song;
        }
    }
    return song;
}

ComposerDataSource::ComposerDataSource(const ::library::SongBook& book, QString selectedComposer)
    : IndexedSongsDataSource(book, std::move(selectedComposer)) {}

QString ComposerDataSource::navigationBarName() const {
    // Only the displayed name is flipped; the key keeps the book's spelling, which songs() needs
    // for its query.
    return model::Song::flippedComposerNames(key());
}

QList<model::Song> ComposerDataSource::songs() const {
    // A composer the book has no list for becomes an empty list, so the screen shows no rows.
    return book().songsByComposer(key()).value_or(QList<model::Song>());
}

SongsWithStyleDataSource::SongsWithStyleDataSource(const ::library::SongBook& book,
                                                   QString selectedStyle)
    : IndexedSongsDataSource(book, std::move(selectedStyle)) {}

QList<model::Song> SongsWithStyleDataSource::songs() const {
    return book().songsWithStyle(key()).value_or(QList<model::Song>());
}

StylesSortedByNameDataSource::StylesSortedByNameDataSource(const ::library::SongBook& book)
    : m_book(book) {}

bool StylesSortedByNameDataSource::supports(ListOperation operation) const {
    return operation == ListOperation::Name || operation == ListOperation::SetCurrentSong;
}

std::optional<int> StylesSortedByNameDataSource::rowOfSongStyle(const QString& style) const {
    // A song's style is turned into its key first, because the rows are found by key. rowOf does
    // no such conversion and expects a style as the list holds it.
    return rowOf(::library::index::styleKey(style));
}

std::optional<TablePosition> StylesSortedByNameDataSource::rowOfSong(
    const model::Song& song) const {
    const auto row = rowOfSongStyle(song.style);
    return row ? std::optional<TablePosition>(TablePosition{0, *row}) : std::nullopt;
}

void StylesSortedByNameDataSource::setCurrentSong(const std::optional<model::Song>& song) {
    if (!song) {
        m_currentSongIndexPath.reset();
        return;
    }
    // A song whose style is not listed clears the remembered position instead of leaving the
    // previous song's.
    const auto row = rowOfSongStyle(song->style);
    m_currentSongIndexPath =
        row ? std::optional<TablePosition>(TablePosition{0, *row}) : std::nullopt;
}

int StylesSortedByNameDataSource::numberOfRows(int) const {
    return int(m_book.songStyles().size());
}

std::optional<QString> StylesSortedByNameDataSource::styleAt(int row) const {
    // One copy of the list serves both the range check and the access, so the two cannot disagree.
    const QStringList styles = m_book.songStyles();
    if (row < 0 || row >= styles.size()) {
        return std::nullopt;
    }
    return styles.at(row);
}

std::optional<int> StylesSortedByNameDataSource::rowOf(const QString& style) const {
    const qsizetype row = m_book.songStyles().indexOf(style);
    return row < 0 ? std::nullopt : std::optional<int>(int(row));
}

std::optional<ListRow> StylesSortedByNameDataSource::rowAt(TablePosition position) const {
    const auto style = styleAt(position.row);
    if (!style) {
        return std::nullopt;
    }
    const qsizetype count = m_book.songTitlesWithStyle(*style).size();
    // The count is shown even when it is 1, unlike in the composer list.
    return ListRow{*style, QString::number(count)};
}

}  // namespace ui::library
