#pragma once

#include <memory>

#include "model/song.h"

namespace audio {
class AudioKit;
}
namespace library {
class SongBook;
}
namespace player {
class Player;
class PlayerDisplay;
}  // namespace player

namespace app {

// One playback controller for the window's song, wired as the song screen wires its
// own: the library's per-song settings, the defaults store, the built-in styles and
// the given audio layer. Main thread.
class ShellPlayer {
public:
    ShellPlayer(library::SongBook& book, audio::AudioKit& kit, player::PlayerDisplay& display);
    ~ShellPlayer();
    ShellPlayer(const ShellPlayer&) = delete;
    ShellPlayer& operator=(const ShellPlayer&) = delete;

    // Stops what plays and takes up `song` in the key chosen for it in the library.
    void setSong(const model::Song& song);
    player::Player& player();
    // The message of the generator's last refusal, if any, taken away.
    QString takeGeneratorMessage();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace app
