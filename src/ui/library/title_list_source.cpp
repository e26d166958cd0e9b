/*
 * Answers the title list's questions about sections, rows and songs from the song book's letter
 * index, and steps to the next or previous song. While a search is on, rows come from
 * m_searchArray instead, a list of titles built when the text is set and built again at each step
 * through the results. Songs are looked up by title at the time of the call. Paging and
 * setCurrentSong share m_currentSongIndexPath, which holds a section and row, with section 0
 * standing for the results during a search.
 */
#include "ui/library/title_list_source.h"

#include "library/song_book.h"
#include "library/song_index.h"
#include "ui/library/song_search.h"

namespace ui::library {
namespace {

// A row of a list, none outside it.
template <typename List>
auto at(const List& list, qsizetype row) -> std::optional<typename List::value_type> {
    // Both ends are checked here, so callers can pass a row or section unchecked: a list of three
    // gives a value for 0 to 2 and none for -1 or 3.
    if (row < 0 || row >= list.size()) {
        return std::nullopt;
    }
    return list.at(row);
}

}  // namespace

TitleListSource::TitleListSource(const ::library::SongBook& book) : m_book(book) {}

// An operation added to the enum counts as unsupported until it is listed here.
bool TitleListSource::supports(ListOperation operation) const {
    switch (operation) {
        case ListOperation::SongForIndexPath:
        case ListOperation::NextSong:
        case ListOperation::PreviousSong:
        case ListOperation::SetCurrentSong:
        case ListOperation::IsSearching:
        case ListOperation::Name:
            return true;
        default:
            return false;
    }
}

QString TitleListSource::letterOf(int section) const {
    return at(m_book.songNameIndexes(), section).value_or(QString());
}

// A search has its one section even when nothing matches; numberOfRows is then 0.
int TitleListSource::numberOfSections() const {
    return m_isSearching ? 1 : int(m_book.songNameIndexes().size());
}

int TitleListSource::numberOfRows(int section) const {
    if (m_isSearching) {
        return int(m_searchArray.size());
    }
    // The search entry and a section past the end have no songs.
    if (section <= 0) {
        return 0;
    }
    return int(m_book.songTitleCountWithInitialLetter(letterOf(section)));
}

QStringList TitleListSource::sectionIndexTitles() const {
    return m_isSearching ? QStringList() : m_book.songNameIndexes();
}

std::optional<QString> TitleListSource::headerTitle(int section) const {
    if (m_isSearching || section <= 0) {
        return std::nullopt;
    }
    return at(m_book.songNameIndexes(), section);
}

// In a search the section is ignored and the row picks a title from the results.
std::optional<model::Song> TitleListSource::songForIndexPath(TablePosition position) const {
    if (m_isSearching) {
        const auto title = at(m_searchArray, position.row);
        return title ? m_book.song(*title) : std::nullopt;
    }
    if (position.section <= 0) {
        return std::nullopt;
    }
    return m_book.songWithInitialLetter(letterOf(position.section), position.row);
}

std::optional<ListRow> TitleListSource::rowAt(TablePosition position) const {
    const auto song = songForIndexPath(position);
    if (!song) {
        return std::nullopt;
    }
    return ListRow{song->title, composerDetail(song->composer)};
}

// The reverse of songForIndexPath for the sectioned list, whether or not a search is on. If the
// index holds the search entry, A and B, the second title under B is at section 2, row 1. A letter
// that is not in the index gives section -1 and so no position.
std::optional<TablePosition> TitleListSource::positionOf(const QString& title) const {
    const QString letter = ::library::index::titleLetter(title);
    const qsizetype section = m_book.songNameIndexes().indexOf(letter);
    const qsizetype row = m_book.songTitlesWithInitialLetter(letter).indexOf(title);
    if (section <= 0 || row < 0) {
        return std::nullopt;
    }
    return TablePosition{int(section), int(row)};
}

std::optional<TablePosition> TitleListSource::rowOfSong(const model::Song& song) const {
    if (!m_isSearching) {
        return positionOf(song.title);
    }
    const qsizetype row = searchingWithText() ? m_searchArray.indexOf(song.title) : -1;
    return row < 0 ? std::nullopt : std::optional<TablePosition>(TablePosition{0, int(row)});
}

void TitleListSource::setCurrentSong(const std::optional<model::Song>& song) {
    if (!song) {
        m_currentSongIndexPath.reset();
        return;
    }
    // During a search the stored position stays as it is, since positionOf counts in the sectioned
    // list and not in the results. Passing no song clears it in either mode.
    if (m_isSearching) {
        return;
    }
    // A song the list does not show leaves nothing to scroll to.
    m_currentSongIndexPath = positionOf(song->title);
}

void TitleListSource::setSearchText(const QString& text) {
    m_searchText = text;
    buildSearchArrayFrom(text);
}

// The flag alone switches the other methods back to sections. The text and the results stay, and a
// later beginSearch finds them as they were left.
void TitleListSource::endSearch() {
    m_isSearching = false;
}

// An empty text gives no results, not the whole library. m_searchText is not touched, and paging
// rebuilds from that, so results built here from another text last until the next step at most.
void TitleListSource::buildSearchArrayFrom(const QString& text) {
    m_searchArray.clear();
    if (text.isEmpty()) {
        return;
    }
    const SearchQuery query(text);
    // The library's title index already holds the main library in list order.
    m_searchArray = m_book.titlesInTitleOrderWhere(
        [&query](const model::Song& song) { return query.matchesSong(song); });
}

// The results are rebuilt first because the library may have changed since the text was typed. A
// song that no longer matches is returned unchanged. So is the last one: with three results, a
// step from row 2 stays at section 0, row 2.
model::Song TitleListSource::nextInSearch(const model::Song& song) {
    buildSearchArrayFrom(m_searchText);
    const qsizetype at = m_searchArray.indexOf(song.title);
    if (at < 0) {
        return song;
    }
    if (at + 1 < m_searchArray.size()) {
        m_currentSongIndexPath.reset();
        return m_book.song(m_searchArray.at(at + 1)).value_or(song);
    }
    m_currentSongIndexPath = TablePosition{0, int(at)};
    return song;
}

// Mirrors nextInSearch: a step from row 2 goes to row 1, and one from row 0 returns the same song.
model::Song TitleListSource::previousInSearch(const model::Song& song) {
    buildSearchArrayFrom(m_searchText);
    const qsizetype at = m_searchArray.indexOf(song.title);
    if (at < 0) {
        return song;
    }
    if (at == 0) {
        m_currentSongIndexPath = TablePosition{0, 0};
        return song;
    }
    m_currentSongIndexPath = TablePosition{0, int(at - 1)};
    return m_book.song(m_searchArray.at(at - 1)).value_or(song);
}

model::Song TitleListSource::nextSong(const model::Song& song) {
    // A search without text has no results to page through, so paging then follows the sections.
    if (searchingWithText()) {
        return nextInSearch(song);
    }
    const QString letter = ::library::index::titleLetter(song.title);
    const QStringList sections = m_book.songNameIndexes();
    const int section = int(sections.indexOf(letter));
    const QStringList titles = m_book.songTitlesWithInitialLetter(letter);
    const int row = int(titles.indexOf(song.title));
    if (row >= 0 && row + 1 < titles.size()) {
        if (auto next = m_book.song(titles.at(row + 1))) {
            m_currentSongIndexPath = TablePosition{section, row + 1};
            return *next;
        }
    }
    // After the last title of a letter comes the first of the next section. With the search entry,
    // A and B, the end of A (section 1) leads to section 2, row 0, while the end of B stops, as 2
    // + 1 is not below 3.
    if (row >= 0 && section >= 1 && section + 1 < sections.size()) {
        const QStringList following = m_book.songTitlesWithInitialLetter(sections.at(section + 1));
        if (auto next = following.isEmpty() ? std::nullopt : m_book.song(following.first())) {
            m_currentSongIndexPath = TablePosition{section + 1, 0};
            return *next;
        }
    }
    // The end of the list, or a title it does not hold (a row that does not exist).
    m_currentSongIndexPath = TablePosition{section, row};
    return song;
}

model::Song TitleListSource::previousSong(const model::Song& song) {
    if (searchingWithText()) {
        return previousInSearch(song);
    }
    const QString letter = ::library::index::titleLetter(song.title);
    const QStringList sections = m_book.songNameIndexes();
    const int section = int(sections.indexOf(letter));
    const QStringList titles = m_book.songTitlesWithInitialLetter(letter);
    const int row = int(titles.indexOf(song.title));
    // Unlike in nextSong, a title the list does not hold leaves the stored position alone.
    if (row < 0) {
        return song;
    }
    if (row > 0) {
        if (auto previous = m_book.song(titles.at(row - 1))) {
            m_currentSongIndexPath = TablePosition{section, row - 1};
            return *previous;
        }
    }
    // Section 1 is the first with songs, so stepping back over a letter needs at least section 2.
    // From section 2, row 0, with three titles in the section before, the new position is section
    // 1, row 2.
    if (row == 0 && section >= 2) {
        const QStringList preceding = m_book.songTitlesWithInitialLetter(sections.at(section - 1));
        if (auto previous = preceding.isEmpty() ? std::nullopt : m_book.song(preceding.last())) {
            m_currentSongIndexPath = TablePosition{section - 1, int(preceding.size() - 1)};
            return *previous;
        }
    }
    m_currentSongIndexPath = TablePosition{section, 0};
    return song;
}

}  // namespace ui::library
