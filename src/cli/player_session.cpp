/*
 * Turns command words into options, fetches the song and builds a player for it whose setting
 * changes stay in memory. parsePlayerOptions and librarySong supply what the PlayerSession
 * constructor takes. The constructor layers the run's values over the stored defaults and the song
 * book, then sets the song, its key and the remaining options in that order. The generator, its
 * messages and the player share one Impl, which the accessors and error reports read.
 */
#include "cli/player_session.h"

#include "cli/generator_messages.h"
#include "cli/library_access.h"
#include "engine/midi_generator.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "foundation/settings_keys.h"
#include "library/device_services.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "player/player.h"
#include "player/player_settings.h"
#include "styles/style_catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace cli {
namespace {

// The defaults store with the command's own values on top; what the generator's
// parts write stays in this run.
class OverlayStore final : public engine::SettingsStore {
public:
    explicit OverlayStore(foundation::Defaults& defaults) : m_defaults(defaults) {}
    QVariant value(const QString& key) const override {
        // Tests for the key, not for a valid value, so that a removed key, held as an invalid
        // QVariant, hides the default beneath it.
        return m_values.contains(key) ? m_values.value(key) : m_defaults.objectForKey(key);
    }
    void setValue(const QString& key, const QVariant& value) override {
        m_values.insert(key, value);
    }
    // Erasing the entry instead would let the stored default show through again.
    void remove(const QString& key) override { m_values.insert(key, QVariant()); }

private:
    foundation::Defaults& m_defaults;
    QHash<QString, QVariant> m_values;
};

}  // namespace

bool parsePlayerOptions(const QStringList& args, bool transport, bool exporting, PlayerOptions& o,
                        QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // `continue` goes on to the next word, while `break` leaves only the switch, so an option
        // that is not shared reaches the tests below.
        switch (readGenerationOption(args, i, o.shared, error)) {
            case OptionRead::Taken:
                continue;
            case OptionRead::Refused:
                return false;
            case OptionRead::NotShared:
                break;
        }
        auto bar = [&](std::optional<int>& out, int low) {
            out = readNumberOption(args, i, "bar", low, 100000, error);
            return out.has_value();
        };
        bool ok = true;
        // An option the command does not allow fails its test here and ends in the last branch as
        // an unknown option.
        if (transport && a == u"--from-bar") {
            ok = bar(o.fromBar, 1);
        } else if (transport && a == u"--loop") {
            // For "--loop 5 8" the start is read with 1 as its low bound, then the end with 5. The
            // && keeps loopStart from being dereferenced when it could not be read.
            ok = bar(o.loopStart, 1) && bar(o.loopEnd, *o.loopStart);
        } else if (exporting && a == u"--seed") {
            ok = readSeedOption(args, i, o.seed, error);
        } else if (exporting && a == u"-o") {
            ok = i + 1 < args.size();
            if (ok)
                o.output = args[++i];
            else
                error = QStringLiteral("-o needs a file name");
        } else if (!a.startsWith(u'-') && o.title.isEmpty()) {
            // Only the first plain word becomes the title; a second one is reported as unexpected,
            // so a title with spaces must arrive as one argument.
            o.title = a;
        } else {
            error = a.startsWith(u'-') ? QStringLiteral("unknown option %1").arg(a)
                                       : QStringLiteral("unexpected word \"%1\"").arg(a);
            ok = false;
        }
        if (!ok)
            return false;
    }
    // A missing title or output file returns false without setting `error`, which is how the
    // caller tells it from a wrong option.
    return !o.title.isEmpty() && (!exporting || !o.output.isEmpty());
}

// The order of the members matters. The store refers to the defaults, and the generator to the
// store and the messages, so each is built after what it uses. Destruction runs backwards: the
// player goes first, while the generator and the temporary folder still exist.
struct PlayerSession::Impl {
    foundation::Defaults& defaults = foundation::Defaults::standardDefaults();
    OverlayStore store{defaults};
    GeneratorMessages messages;
    engine::MidiGenerator generator{styles::builtinStyles(), store, &messages};
    QHash<QString, QString> writtenSettings;  // the run's own per-song settings
    QVariantMap settingOverrides;
    // A folder of this run's own: two commands at once never share "song.mid" or an
    // export file.
    std::unique_ptr<QTemporaryDir> temporary;
    std::unique_ptr<player::Player> player;
};

PlayerSession::PlayerSession(const model::Song& song, const PlayerOptions& o, audio::AudioKit& kit,
                             player::PlayerDisplay& display)
    : m_impl(std::make_unique<Impl>()) {
    // The callbacks below capture this reference. It stays valid because Impl lives on the heap
    // for as long as the session does.
    Impl& s = *m_impl;
    s.messages.follow(s.generator);
    player::registerPlayerDefaults(s.defaults);
    // The count-in goes into the overlay store, which the generator reads. The practice values go
    // into settingOverrides, which the `setting` callback consults before the defaults.
    if (o.shared.countInCode)
        s.store.setValue(foundation::settings::kCountInBars.name(), *o.shared.countInCode);
    if (o.shared.practiceTempo)
        s.settingOverrides.insert(foundation::settings::kPrefsPlayerPracticeSpeed.name(),
                                  *o.shared.practiceTempo);
    if (o.shared.practiceKeys)
        s.settingOverrides.insert(foundation::settings::kPrefsPlayerPracticeKeys.name(),
                                  *o.shared.practiceKeys);

    library::SongBook& book = openLibrary();
    player::PlayerPersistence persistence;
    persistence.value = [&s, &book](const QString& key, const QString& title,
                                    const QString& list) -> std::optional<QString> {
        // Must be joined in the same way as in setValue below, or a value written during the run
        // would not be found again.
        const QString id = key + u'|' + title + u'|' + list;
        // What this run wrote wins over the library, so the player reads back its own changes
        // although the song book never receives them.
        if (s.writtenSettings.contains(id))
            return s.writtenSettings.value(id);
        return book.playerSetting(key, title, list);
    };
    persistence.setValue = [&s](const QString& key, const QString& value, const QString& title,
                                const QString& list) {
        s.writtenSettings.insert(key + u'|' + title + u'|' + list, value);
    };
    auto setting = [&s](const QString& key) {
        return s.settingOverrides.contains(key) ? s.settingOverrides.value(key)
                                                : s.defaults.objectForKey(key);
    };
    // QTemporaryDir creates only its own last folder, so the parent has to exist first.
    QDir().mkpath(foundation::Paths::standard().temporary());
    s.temporary = std::make_unique<QTemporaryDir>(
        QDir(foundation::Paths::standard().temporary()).filePath(QStringLiteral("zorvi-XXXXXX")));
    // When no private folder could be made, the run falls back to the common temporary folder.
    const QString folder =
        s.temporary->isValid() ? s.temporary->path() : foundation::Paths::standard().temporary();
    s.player = std::make_unique<player::Player>(
        player::Player::Environment{kit,
                                    foundation::NotificationCenter::defaultCenter(),
                                    foundation::Clock::system(),
                                    s.generator,
                                    styles::builtinStyles(),
                                    s.store,
                                    setting,
                                    persistence,
                                    folder,
                                    library::platform(),
                                    model::stylesCatalogue(),
                                    {},
                                    {}});
    // Seeded before the song is set, so that the random choices made from here on follow the given
    // number.
    if (o.seed)
        s.generator.setRandomSeed(*o.seed);
    player::Player& p = *s.player;
    p.setDisplay(&display);
    p.setSong(song);
    p.setPlaylist(QString());
    // The key the song is played in: the option, else the one chosen in the library
    // (12, the number display, plays in the song's own key).
    int keyDiff = 0;
    if (o.shared.keyDiff) {
        keyDiff = *o.shared.keyDiff;
    } else if (const auto chosen = book.transposition(song.title, QString());
               chosen && *chosen < 12) {
        // Gives the upward distance from the song's key to the chosen one, 0 to 11. C++ keeps the
        // sign of a remainder, hence the added 12: chosen 2 and song key 9 give -7, then 5.
        keyDiff = ((*chosen - song.integerValueOfKeySignature()) % 12 + 12) % 12;
    }
    p.setKeySignatureDifference(keyDiff);
    p.playerWillAppear();
    // Applied after setSong and playerWillAppear, so that a given option replaces what the player
    // chose for the song. An option left unset makes no call, and that choice stands.
    if (o.shared.style)
        p.setStyle(*o.shared.style);
    if (o.shared.tempo)
        p.setTempo(*o.shared.tempo);
    if (o.shared.choruses)
        p.setChoruses(*o.shared.choruses);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
PlayerSession::~PlayerSession() = default;

player::Player& PlayerSession::player() {
    return *m_impl->player;
}

const engine::MidiGenerator& PlayerSession::generator() const {
    return m_impl->generator;
}

void PlayerSession::warn(Context& context) const {
    m_impl->messages.warn(context);
}

std::optional<std::pair<QString, QString>> PlayerSession::generationError() const {
    // The generator's own error comes first, as it has a specific key. Failing that, the collected
    // messages are joined under a general key. warn prints the same messages for a generation that
    // went on, so this is meant for one that made no file.
    const auto& error = m_impl->generator.lastError();
    if (error)
        return std::pair{error->key, error->detail};
    if (!m_impl->messages.isEmpty())
        return std::pair{QStringLiteral("PLAYER_GENERATION_FAILED"), m_impl->messages.joined()};
    return std::nullopt;
}

std::optional<model::Song> librarySong(Context& context, const QString& title) {
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return std::nullopt;
    }
    // The song is fetched before the lock is released, and the lock is released whether or not the
    // title was found.
    auto song = opened->song(title);
    // Playing and rendering only read the library: other commands need not wait.
    opened->files().releaseLock();
    if (!song)
        failure(context, QStringLiteral("CLI_SONG_NOT_FOUND"),
                QStringLiteral("no song titled \"%1\" in the library").arg(title));
    return song;
}

}  // namespace cli
