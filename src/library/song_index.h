#pragma once

#include <QString>

#include <functional>
#include <optional>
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

// Reads and changes of the lists the song lists show.
// The songs of one key of an index map (titles without a song are skipped); none for a
// key the map lacks.
std::optional<QList<model::Song>> songsUnder(const LibraryData& data,
                                             const QHash<QString, QStringList>& map,
                                             const QString& key);
// The song at `row` of a title letter's songs, without copying the others; none outside.
std::optional<model::Song> songWithInitialLetter(const LibraryData& data, const QString& letter,
                                                 qsizetype row);
// The titles of the title list (the letters' sections in order) whose song `keep` takes.
QStringList titlesInTitleOrderWhere(const LibraryData& data,
                                    const std::function<bool(const model::Song&)>& keep);
// A style typed for a song joins the style list at once (sorted as the list is); false
// when the list holds it already, or it is empty or not field text.
bool addSongStyle(LibraryData& data, const QString& style);

}  // namespace library::index
