#pragma once

#include "model/song.h"

#include <QString>

namespace library {

// An edited song as the editor's Save (or `zorvi add`) hands it to the library: one
// change, checked, made and announced at once, so that no save and no screen ever
// sees it half done.
struct SongEdit {
    // Title, composer, style, key and chart as edited; a title the library holds is
    // updated, another one added (sorted into the lists).
    model::Song song;
    // The title the song had before the edit (null: none): its playlist entries and
    // settings go over to the new title and the old song goes.
    QString oldTitle;
    // Whether the song goes first in the last-edited list.
    bool lastEdited = true;
};

struct SongEditResult {
    bool stored = false;  // false: refused (a text the files cannot hold, a trashed title)
    bool added = false;   // a song the library did not hold before
};

}  // namespace library
