#pragma once

#include <QString>
#include <QStringList>

#include "model/song.h"

namespace ui::library {

// Whether `searchText` is found by the words of `query`: the query is split at every
// blank (neighbouring blanks give empty words) and each word must occur in the text,
// ignoring case; an empty word always occurs, so a query of blanks finds everything.
// The words may occur in any order. An empty query finds nothing.
bool matchesSearch(const QString& searchText, const QString& query);

// A query split once, for matching many texts.
class SearchQuery {
public:
    explicit SearchQuery(const QString& query);
    bool matches(const QString& searchText) const;
    // Whether the song's search text matches: its title with the article in front,
    // then, when the composer is not empty, a blank and the composer given name first.
    bool matchesSong(const model::Song& song) const;

private:
    QStringList m_words;  // the non-empty words; none for an empty query
    bool m_empty;
};

}  // namespace ui::library
