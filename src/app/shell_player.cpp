/*
 * Builds a playback controller with all it depends on and loads songs into it. One heap-held block
 * owns the settings store, the generator, the message sink and the player; the library, audio kit
 * and display belong to the caller. Taking up a song stops playback, then sets song, playlist and
 * key before the player is told it will appear. Messages reported to the sink stay there until
 * collected.
 */
#include "app/shell_player.h"

#include <QDir>

#include "audio/audio_kit.h"
#include "engine/defaults_settings_store.h"
#include "engine/midi_generator.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "library/device_services.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "model/error_sink.h"
#include "player/player.h"
#include "player/player_settings.h"
#include "styles/style_catalog.h"

namespace app {
namespace {

class MessageSink final : public model::ErrorSink {
public:
    // Keeps only the latest message; one not yet collected is overwritten.
    void displayErrorMessage(const QString& text) override { last = text; }
    QString last;
};

}  // namespace

struct ShellPlayer::Impl {
    explicit Impl(library::SongBook& library) : book(library) {}

    library::SongBook& book;
    foundation::Defaults& defaults = foundation::Defaults::standardDefaults();
    engine::DefaultsSettingsStore store{defaults};
    MessageSink sink;
    // Built from the store and the sink, so both must stay declared above it.
    engine::MidiGenerator generator{styles::builtinStyles(), store, &sink};
    std::unique_ptr<player::Player> player;
};

ShellPlayer::ShellPlayer(library::SongBook& book, audio::AudioKit& kit,
                         player::PlayerDisplay& display)
    : m_impl(std::make_unique<Impl>(book)) {
    // The block stays at one heap address, so the player's references into it hold for the
    // player's whole life.
    Impl& s = *m_impl;
    player::registerPlayerDefaults(s.defaults);
    player::PlayerPersistence persistence;
    persistence.value = [&book](const QString& key, const QString& title, const QString& list) {
        return book.playerSetting(key, title, list);
    };
    persistence.setValue = [&book](const QString& key, const QString& value, const QString& title,
                                   const QString& list) {
        book.setPlayerSetting(key, value, title, list);
    };
    const QString temporary = foundation::Paths::standard().temporary();
    QDir().mkpath(temporary);
    s.player = std::make_unique<player::Player>(player::Player::Environment{
        kit,
        foundation::NotificationCenter::defaultCenter(),
        foundation::Clock::system(),
        s.generator,
        styles::builtinStyles(),
        s.store,
        [&s](const QString& key) { return s.defaults.objectForKey(key); },
        persistence,
        temporary,
        library::platform(),
        model::stylesCatalogue(),
        {},
        {}});
    s.player->setDisplay(&display);
}

// The controller goes first: it holds the generator and the store by reference.
ShellPlayer::~ShellPlayer() = default;

void ShellPlayer::setSong(const model::Song& song) {
    player::Player& p = *m_impl->player;
    if (p.isPlaying() || p.isPaused()) {
        p.stop();
    }
    p.setSong(song);
    p.setPlaylist(QString());
    // 12 is the number display, which plays in the song's own key.
    int keyDiff = 0;
    if (const auto chosen = m_impl->book.transposition(song.title, QString());
        chosen && *chosen < 12) {
        // Semitones upward from the song's key to the chosen one, 0 to 11. C++ keeps the sign of a
        // remainder, hence the added 12: chosen 2 with song key 9 gives -7, then 5.
        keyDiff = ((*chosen - song.integerValueOfKeySignature()) % 12 + 12) % 12;
    }
    p.setKeySignatureDifference(keyDiff);
    p.playerWillAppear();
}

player::Player& ShellPlayer::player() {
    return *m_impl->player;
}

QString ShellPlayer::takeGeneratorMessage() {
    // Taking the message empties the sink, so a second call returns nothing until another is
    // reported.
    return std::exchange(m_impl->sink.last, QString());
}

}  // namespace app
