#pragma once

#include <QList>

#include "model/song.h"

namespace library {
class SongBook;
}

namespace app {

// The songs of the main list in the order of the library's title index: by index
// letter, then by stored title within a letter (trashed songs are in no index).
QList<model::Song> songsInTitleOrder(const library::SongBook& book);

}  // namespace app
