#include "ui/library/song_search.h"

#include <QStringList>

namespace ui::library {

bool matchesSearch(const QString& searchText, const QString& query) {
    if (query.isEmpty()) {
        return false;
    }
    const QStringList words = query.split(u' ');
    for (const QString& word : words) {
        if (!word.isEmpty() && !searchText.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

QString songSearchText(const model::Song& song) {
    QString text = model::Song::titleWithArticleInTheFront(song.title);
    if (!song.composer.isEmpty()) {
        text += u' ' + model::Song::flippedComposerNames(song.composer);
    }
    return text;
}

}  // namespace ui::library
