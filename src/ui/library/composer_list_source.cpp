/*
 * Answers the list's questions in two modes, switched by m_isSearching. While browsing, each
 * answer is read from the book again, so a position holds only as long as the book is unchanged.
 * While searching, there is one section, filled from m_searchArray, which setSearchText rebuilds.
 */
#include "ui/library/composer_list_source.h"

#include "library/song_book.h"
#include "library/song_index.h"
#include "ui/library/song_search.h"

namespace ui::library {

ComposerListSource::ComposerListSource(const ::library::SongBook& book) : m_book(book) {}

bool ComposerListSource::supports(ListOperation operation) const {
    return operation == ListOperation::ComposerForIndexPath ||
           operation == ListOperation::SetCurrentSong || operation == ListOperation::IsSearching ||
           operation == ListOperation::Name;
}

QString ComposerListSource::letterOf(int section) const {
    const QStringList letters = m_book.composersIndexes();
    return section >= 0 && section < letters.size() ? letters.at(section) : QString();
}

int ComposerListSource::numberOfSections() const {
    return m_isSearching ? 1 : int(m_book.composersIndexes().size());
}

int ComposerListSource::numberOfRows(int section) const {
    if (m_isSearching) {
        return int(m_searchArray.size());
    }
    // The first index entry has no rows, so the letter lookup is skipped for it.
    if (section <= 0) {
        return 0;
    }
    return int(m_book.composersWithInitialLetter(letterOf(section)).value_or(QStringList()).size());
}

QStringList ComposerListSource::sectionIndexTitles() const {
    return m_isSearching ? QStringList() : m_book.composersIndexes();
}

std::optional<QString> ComposerListSource::headerTitle(int section) const {
    if (m_isSearching || section <= 0 || section >= m_book.composersIndexes().size()) {
        return std::nullopt;
    }
    return letterOf(section);
}

// The single lookup from position to composer, which rowAt also relies on. During a search the
// section is ignored and only the row counts.
std::optional<QString> ComposerListSource::composerForIndexPath(TablePosition position) const {
    const QStringList composers =
        m_isSearching
            ? m_searchArray
            : (position.section <= 0 ? QStringList()
                                     : m_book.composersWithInitialLetter(letterOf(position.section))
                                           .value_or(QStringList()));
    if (position.row < 0 || position.row >= composers.size()) {
        return std::nullopt;
    }
    return composers.at(position.row);
}

std::optional<ListRow> ComposerListSource::rowAt(TablePosition position) const {
    const auto composer = composerForIndexPath(position);
    if (!composer) {
        return std::nullopt;
    }
    const qsizetype count = m_book.songTitlesByComposer(*composer).size();
    return ListRow{model::Song::flippedComposerNames(*composer),
                   count == 1 ? QString() : QString::number(count)};
}

// The reverse of composerForIndexPath for the browsing mode; it gives browsing positions even
// during a search.
std::optional<TablePosition> ComposerListSource::positionOf(const QString& composer) const {
    const QString letter = ::library::index::composerLetter(composer);
    const qsizetype section = m_book.composersIndexes().indexOf(letter);
    const qsizetype row =
        m_book.composersWithInitialLetter(letter).value_or(QStringList()).indexOf(composer);
    // indexOf returns -1 for a missing letter, so this one test rejects both that and section 0.
    if (section <= 0 || row < 0) {
        return std::nullopt;
    }
    return TablePosition{int(section), int(row)};
}

std::optional<TablePosition> ComposerListSource::rowOfSong(const model::Song& song) const {
    if (!m_isSearching) {
        return positionOf(song.composer);
    }
    // Search results all sit in section 0. With no search text there are no results, so no row is
    // looked for.
    const qsizetype row = m_searchText.isEmpty() ? -1 : m_searchArray.indexOf(song.composer);
    return row < 0 ? std::nullopt : std::optional<TablePosition>(TablePosition{0, int(row)});
}

void ComposerListSource::setCurrentSong(const std::optional<model::Song>& song) {
    if (!song) {
        m_currentSongIndexPath.reset();
        return;
    }
    // The remembered position refers to the browsing sections, so a song chosen during a search
    // leaves it as it was. Clearing the song, above, works in both modes.
    if (m_isSearching) {
        return;
    }
    m_currentSongIndexPath = positionOf(song->composer);
}

void ComposerListSource::setSearchText(const QString& text) {
    m_searchText = text;
    buildSearchArrayFrom(text);
}

void ComposerListSource::buildSearchArrayFrom(const QString& text) {
    // Cleared before the empty check, so empty text gives no results instead of keeping the old
    // ones.
    m_searchArray.clear();
    if (text.isEmpty()) {
        return;
    }
    const SearchQuery query(text);
    for (const QString& composer : m_book.composers()) {
        if (query.matches(model::Song::titleWithArticleInTheFront(composer))) {
            // The composer is stored as the book spells it, not in the rearranged form that was
            // matched, because rowAt and rowOfSong use it as a key.
            m_searchArray.append(composer);
        }
    }
}

}  // namespace ui::library
