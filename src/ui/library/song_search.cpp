#include "ui/library/song_search.h"

namespace ui::library {

SearchQuery::SearchQuery(const QString& query)
    : m_words(query.split(u' ', Qt::SkipEmptyParts)), m_empty(query.isEmpty()) {}

bool SearchQuery::matches(const QString& searchText) const {
    if (m_empty) {
        return false;
    }
    for (const QString& word : m_words) {
        if (!searchText.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

bool matchesSearch(const QString& searchText, const QString& query) {
    return SearchQuery(query).matches(searchText);
}

bool SearchQuery::matchesSong(const model::Song& song) const {
    if (m_empty) {
        return false;
    }
    // A word holds no blank, so it never runs from the title into the composer, nor
    // from one name into the other: looking in each part, and in the composer as
    // stored, finds what the joined text with the names swapped would.
    const QString title = model::Song::titleWithArticleInTheFront(song.title);
    for (const QString& word : m_words) {
        if (!title.contains(word, Qt::CaseInsensitive) &&
            !song.composer.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

}  // namespace ui::library
