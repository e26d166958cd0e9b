#pragma once

#include "ui/player/tray_page.h"

#include <QString>

namespace player {
class Player;
}

namespace ui::player {

class PlayerGlassTray;

// What the control bar and the settings tray ask of the song screen that hosts them.
// The screen owns the player; the bar and the tray hold no playback state. What they
// ask the screen to do they say as signals, which the screen connects where it builds
// them. Main thread only.
class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    // The player of the shown song; null before the screen made it.
    virtual ::player::Player* player() = 0;
    // The shown song's title (empty: a blank screen, where the controls do nothing).
    virtual QString songTitle() const = 0;
    // The chord-diagram strip the screen shows.
    virtual ChordStrip chordStrip() const = 0;
    // The settings tray, once the screen made it (it makes it on the first touch of a
    // setting button); null before.
    virtual PlayerGlassTray* playerGlassTray() { return nullptr; }
};

}  // namespace ui::player
