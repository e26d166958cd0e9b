#pragma once

#include "cli/cli.h"
#include "cli/generation_options.h"
#include "cli/library_access.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace audio {
class AudioKit;
}
namespace engine {
class MidiGenerator;
}
namespace model {
struct Song;
}
namespace player {
class Player;
class PlayerDisplay;
}  // namespace player

namespace cli {

// The generator options of `zorvi play` and `zorvi export`; unset ones keep what
// the controller chose for the song (its stored or derived style, tempo, choruses).
struct PlayerOptions {
    QString title;
    QString output;  // -o
    GenerationOptions shared;
    std::optional<int> fromBar, loopStart, loopEnd;  // the song's bar numbers, from 1
    std::optional<quint32> seed;                     // export only: the generator's choices
};

// Reads the options (for an export, those after "--format NAME"); `transport` also
// allows --from-bar and --loop, `exporting` needs -o. False on a usage error, with
// `error` saying what is wrong (empty when a required part is missing).
bool parsePlayerOptions(const QStringList& args, bool transport, bool exporting,
                        PlayerOptions& options, QString& error);

// One song under a playback controller, as the song screen sets it up: the
// library's song and per-song settings (read only: a command-line run changes no
// stored setting), the defaults store, the built-in styles, and the options on top.
class PlayerSession {
public:
    PlayerSession(const model::Song& song, const PlayerOptions& options, audio::AudioKit& kit,
                  player::PlayerDisplay& display);
    ~PlayerSession();

    player::Player& player();
    // The generator the player fills: its bar list and marks tell what is playing.
    const engine::MidiGenerator& generator() const;
    // Prints what the generator said of a generation that went on (a chord it does not
    // know), as the window's alert does.
    void warn(Context& context) const;
    // The reason the last generation made no file, as "KEY: text" parts.
    std::optional<std::pair<QString, QString>> generationError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The song titled so in the library, or a failure printed to `context`.
std::optional<model::Song> librarySong(Context& context, const QString& title);

}  // namespace cli
