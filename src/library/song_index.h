#pragma once

#include <QString>

#include <vector>

#include "library/library_data.h"
#include "library/title_order.h"

// The title-letter, composer, composer-letter and style indexes of the main list.
namespace library::index {

// The keys songs are filed under. One function per index serves filing, removing and
// looking up, so a song is always found where it was filed.
QString titleLetter(const QString& title);        // capitalised first character; "#" for 0-9
QString composerLetter(const QString& composer);  // capitalised first character; "#" if empty
QString styleKey(const QString& style);           // capitalised words, "8Ths" -> "8ths"

// Rebuilds all four indexes from the main list and sorts them.
void setupSongsSort(LibraryData& data);
// A title of the main list with its song.
struct FiledSong {
    const QString* title;
    const model::Song* song;
};
// Rebuilds all four indexes from the main list given in the library's order with its
// songs (the load has them so): the lists are filed in order, only the keys are sorted.
void setupSongsSortInOrder(LibraryData& data, const std::vector<FiledSong>& inOrder);
// Rebuilds the composer, composer-letter and style indexes; the title letters stay.
void refreshComposersAndStyles(LibraryData& data);
// Sorts every index, the title list and the main list without rebuilding.
void sortEverything(LibraryData& data);

// Files one song in the indexes without sorting (a song just added).
void fileSong(SongIndexes& indexes, const model::Song& song);
// Takes a song out of its composer and style lists (the trash does this; the title
// letter keeps it until the next rebuild).
void unfileComposerAndStyle(SongIndexes& indexes, const model::Song& song);
// Takes a song out of every index and drops keys left empty (a song deleted for good).
void removeSong(SongIndexes& indexes, const model::Song& song);

// Key lists remade from their maps, each list of the map sorted.
void presortSongInitialLetterIndexes(SongIndexes& indexes);
void presortComposersIndex(SongIndexes& indexes);
void presortStylesIndex(SongIndexes& indexes);
void presortComposersInitialLetterIndexes(SongIndexes& indexes);

}  // namespace library::index
