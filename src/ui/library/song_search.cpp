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

QString songSearchText(const model::Song& song) {
    QString text = model::Song::titleWithArticleInTheFront(song.title);
    if (!song.composer.isEmpty()) {
        text += u' ' + model::Song::flippedComposerNames(song.composer);
    }
    return text;
}

}  // namespace ui::library
