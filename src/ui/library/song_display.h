#pragma once

#include "model/song.h"

#include <optional>

namespace ui::library {

class SongsDataSource;

// How a list was opened: a playlist (its settings are stored under its name) and
// whether it is one of the automatic lists (last viewed, imported, edited, trash).
struct ListKind {
    bool isInPlaylist = false;
    bool isAutomaticPlaylist = false;
};

// What the lists ask of the song screen beside them. The song screen answers it; the
// lists never reach into the screen itself. Main thread only.
class SongDisplay {
public:
    virtual ~SongDisplay() = default;

    // Shows `song` as a song of `source` (held weakly by the screen; the list keeps
    // it), in one step: refused whole, with the screen's feedback, while the band is
    // being generated. False when refused; the list then leaves its own state alone.
    virtual bool showSongFromList(const model::Song& song, SongsDataSource* source,
                                  ListKind kind) = 0;
    // The song on screen, none when the screen is blank.
    virtual std::optional<model::Song> shownSong() const = 0;
    // Lists stop the band before they delete or move songs.
    virtual void stopPlayback() = 0;
    // A list lets go of what the screen may show, just before it does. A song (a row
    // trashed or taken out of a playlist): when it is the one shown, the screen turns
    // to its neighbour in the list it pages, or goes blank without one. None (a
    // playlist deleted, a recent list cleared): the screen goes blank.
    virtual void songsLeaveList(const std::optional<model::Song>& song) = 0;
};

}  // namespace ui::library
