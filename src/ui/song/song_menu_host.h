#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "model/song.h"
#include "ui/song/play_request.h"

class QAction;
class QWidget;

namespace player {
class Player;
}
namespace ui::library {
class SongsDataSource;
}

namespace ui::song {

// What the song screen's edit and share menus (SongMenus) ask of the screen that shows
// them: questions only. The menus never reach into the screen otherwise; what it or the
// other screens must do (stop, page, edit, new song, forum, find) they say as signals of
// SongMenus. Main thread only.
class SongMenuHost {
public:
    virtual ~SongMenuHost() = default;

    // The song shown; an empty title stands for no song (a blank chart).
    virtual model::Song shownSong() const = 0;
    // The list being paged (held weakly by the screen; null when none or gone).
    virtual ::ui::library::SongsDataSource* songDataSource() const = 0;
    // The list is a user playlist / one of the automatic lists.
    virtual bool isInPlaylist() const = 0;
    virtual bool isAutomaticPlaylist() const = 0;
    // The list's name when it answers one and is no automatic list; empty for the main
    // library. It keys the song's settings and the links of the exports.
    virtual QString playlistName() const = 0;

    // The screen's part of the menu preparation every menu button runs first.
    // While a chord-diagram strip shows its details the buttons do nothing.
    virtual bool chordDiagramsDetailsAreShowing() const = 0;

    // The player of the shown song; null before the screen made one.
    virtual ::player::Player* player() = 0;
    // Makes the player when there is none and sets it up for the shown song (its stored
    // style, tempo, repeats and key in the screen's playlist); null when none can be made
    // (no audio layer).
    virtual ::player::Player* instantiatePlayer() = 0;

    // The shown chart as a one-page PDF (the chart page's songAsPdf), with the page's
    // drawing restored afterwards; none when no chart is shown.
    virtual std::optional<QByteArray> songAsPdf() = 0;

    // The navigation bar's edit and share commands, where the menus open; and the
    // screen itself, over whose window sheets, alerts and dialogs are presented.
    virtual QAction* editCommand() const = 0;
    virtual QAction* shareCommand() const = 0;
    virtual QWidget* menuParent() const = 0;
};

}  // namespace ui::song
