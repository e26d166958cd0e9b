/*
 * Builds one player with its own generator, settings store and message sink, and explains why a
 * chart cannot be played. The constructor connects the player to the song book through three
 * callbacks. The song and key difference for a held bar's list are kept as copies under a mutex,
 * since a worker reads them while the main thread may replace them. Generator messages wait in the
 * sink until takeGeneratorMessage collects them, while lastError is read directly from the
 * generator.
 */
#include "ui/song/song_player.h"

#include <QDir>
#include <QMutex>

#include <optional>

#include "audio/audio_kit.h"
#include "engine/defaults_settings_store.h"
#include "engine/midi_generator.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "library/device_services.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "model/chart_parser.h"
#include "model/error_sink.h"
#include "player/player.h"
#include "player/player_settings.h"
#include "styles/style_catalog.h"

namespace ui::song {
namespace {

// Holds one message at a time: a later one overwrites an earlier one that nobody took.
class MessageSink final : public model::ErrorSink {
public:
    void displayErrorMessage(const QString& text) override { last = text; }
    QString last;
};

}  // namespace

struct SongPlayer::Impl {
    // Members are built in declaration order, so the store and the sink must stay declared before
    // the generator, which is given both here.
    Impl(foundation::Defaults& d, audio::AudioKit& k, foundation::NotificationCenter& c)
        : defaults(d), kit(k), store(d), generator(styles::builtinStyles(), store, &sink, &c) {}

    foundation::Defaults& defaults;
    audio::AudioKit& kit;
    engine::DefaultsSettingsStore store;
    MessageSink sink;
    engine::MidiGenerator generator;
    std::unique_ptr<::player::Player> player;
    // What a held bar's bar list is made of, read from the worker that makes it.
    QMutex diagramLock;
    model::Song diagramSong;
    // Semitones as last passed to setGeneratorKeyDifference, 0 until then; guarded by diagramLock
    // like the song.
    int diagramKeyDifference = 0;
};

SongPlayer::SongPlayer(::library::SongBook& book, foundation::Defaults& defaults,
                       audio::AudioKit& kit, foundation::NotificationCenter& center,
                       foundation::Clock& clock, ::player::PlayerDisplay& display)
    : m_impl(std::make_unique<Impl>(defaults, kit, center)) {
    Impl& s = *m_impl;
    ::player::registerPlayerDefaults(s.defaults);
    ::player::PlayerPersistence persistence;
    // The three callbacks hold the book by reference, so it must outlive the player.
    persistence.value = [&book](const QString& key, const QString& title, const QString& list) {
        return book.playerSetting(key, title, list);
    };
    persistence.setValue = [&book](const QString& key, const QString& value, const QString& title,
                                   const QString& list) {
        book.setPlayerSetting(key, value, title, list);
    };
    persistence.canStore = [&book] { return book.canStoreChange(); };
    const QString temporary = foundation::Paths::standard().temporary();
    QDir().mkpath(temporary);
    // The player keeps a lambda that points into Impl. Impl sits on the heap behind m_impl, so
    // that address stays the same for the player's whole life.
    s.player = std::make_unique<::player::Player>(::player::Player::Environment{
        kit,
        center,
        clock,
        s.generator,
        styles::builtinStyles(),
        s.store,
        [&s](const QString& key) { return s.defaults.objectForKey(key); },
        persistence,
        temporary,
        ::library::platform(),
        model::stylesCatalogue(),
        {},
        {}});
    s.player->setDisplay(&display);
}

// The controller goes first: it holds the generator and the store by reference.
SongPlayer::~SongPlayer() {
    m_impl->player.reset();
}

::player::Player& SongPlayer::player() {
    return *m_impl->player;
}

audio::AudioKit& SongPlayer::kit() {
    return m_impl->kit;
}

void SongPlayer::resetGeneratorForNewSong() {
    m_impl->generator.resetChordCodesArray();
    m_impl->generator.setKeySignatureDifferenceForPractice(0);
}

// The generator gets the value directly; the locked copy is for generateDiagramBars and
// whyChartCannotPlay, which pass it on explicitly.
void SongPlayer::setGeneratorKeyDifference(int semitones) {
    m_impl->generator.setKeySignatureDiff(semitones);
    const QMutexLocker lock(&m_impl->diagramLock);
    m_impl->diagramKeyDifference = semitones;
}

void SongPlayer::setDiagramSong(const model::Song& song) {
    const QMutexLocker lock(&m_impl->diagramLock);
    m_impl->diagramSong = song;
}

bool SongPlayer::generateDiagramBars() {
    model::Song song;
    int difference = 0;
    {
        // The lock covers only the copying. Generation runs on the local copies, so setDiagramSong
        // never has to wait for a whole list to be made.
        const QMutexLocker lock(&m_impl->diagramLock);
        song = m_impl->diagramSong;
        difference = m_impl->diagramKeyDifference;
    }
    return m_impl->generator.generateSongMeasuresArrayForChordDiagrams(song, difference);
}

QString SongPlayer::whyChartCannotPlay() const {
    model::Song song;
    int difference = 0;
    {
        const QMutexLocker lock(&m_impl->diagramLock);
        song = m_impl->diagramSong;
        difference = m_impl->diagramKeyDifference;
    }
    // The chart read as the band plays it: its refusal is the one a play would show.
    model::ParseOptions options;
    options.keySignatureDiff = difference;
    options.unfoldingRepeats = true;
    const auto parse = model::createChorusArray(song, options);
    std::optional<foundation::Error> error;
    // The order matters: the bars may be looked at only once the parse is known to have succeeded.
    // A chart that parses but yields no bars gets an error of its own.
    if (!parse.ok()) {
        error = parse.error();
    } else if (parse->bars.isEmpty()) {
        error = foundation::makeError(QLatin1String(model::kEmptyChartError));
    } else {
        return {};
    }
    // An error's own detail wins; the translated key stands in when there is none.
    return error->detail.isEmpty() ? foundation::tr(error->key) : error->detail;
}

QString SongPlayer::diagramBarsFailure() const {
    // The chart comes first, so the generator's last error is consulted only for a chart that does
    // parse to bars.
    if (QString why = whyChartCannotPlay(); !why.isEmpty()) {
        return why;
    }
    const std::optional<foundation::Error>& error = m_impl->generator.lastError();
    if (!error) {
        return {};
    }
    return error->detail.isEmpty() ? foundation::tr(error->key) : error->detail;
}

engine::MidiGenerator::Unfolding SongPlayer::lastUnfolding() const {
    return m_impl->generator.lastUnfolding();
}

QString SongPlayer::takeGeneratorMessage() {
    // Returns the message and empties the sink in one step, so the same refusal is not reported
    // twice.
    return std::exchange(m_impl->sink.last, QString());
}

}  // namespace ui::song
