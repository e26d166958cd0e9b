#include "app/song_rows.h"

#include "library/song_book.h"

namespace app {

QList<model::Song> songsInTitleOrder(const library::SongBook& book) {
    QList<model::Song> songs;
    // The index's search entry has no list of its own, so it adds nothing.
    for (const QString& letter : book.songNameIndexes()) {
        if (const auto under = book.songsWithInitialLetter(letter)) {
            songs.append(*under);
        }
    }
    return songs;
}

}  // namespace app
