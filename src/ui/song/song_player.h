#pragma once

#include <QString>

#include <memory>

#include "engine/midi_generator.h"
#include "model/song.h"

namespace audio {
class AudioKit;
}
namespace foundation {
class Clock;
class Defaults;
class NotificationCenter;
}  // namespace foundation
namespace library {
class SongBook;
}
namespace player {
class Player;
class PlayerDisplay;
}  // namespace player

namespace ui::song {

// The song screen's one playback controller with what it plays through: a generator of
// its own over the built-in styles and the defaults store, the library's per-song
// settings and the given audio layer. Main thread.
class SongPlayer {
public:
    SongPlayer(::library::SongBook& book, foundation::Defaults& defaults, audio::AudioKit& kit,
               foundation::NotificationCenter& center, foundation::Clock& clock,
               ::player::PlayerDisplay& display);
    ~SongPlayer();
    SongPlayer(const SongPlayer&) = delete;
    SongPlayer& operator=(const SongPlayer&) = delete;

    ::player::Player& player();
    audio::AudioKit& kit();
    // The generator's practice key and its chord-code cache go back to the song's own.
    void resetGeneratorForNewSong();
    // The generator's key difference follows the player's.
    void setGeneratorKeyDifference(int semitones);
    // The message of the generator's last refusal, if any, taken away.
    QString takeGeneratorMessage();
    // The chart as the generator last unfolded it (the strips' section bars).
    engine::MidiGenerator::Unfolding lastUnfolding() const;
    // The song the strips' bar list is made of (main thread), and that list made and
    // announced for a bar held on the chart while nothing plays (any thread).
    void setDiagramSong(const model::Song& song);
    bool generateDiagramBars();
    // What keeps the band from playing the strips' song, as a message: the chart's
    // parse error, or that it has no bars; empty for a chart that parses to bars.
    QString whyChartCannotPlay() const;
    // Why the last generateDiagramBars made no list: whyChartCannotPlay, else the
    // generator's refusal; empty when nothing is known (main thread).
    QString diagramBarsFailure() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ui::song
