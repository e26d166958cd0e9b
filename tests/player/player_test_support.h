/*
 * Runs the player controller on a fake clock, with a display that records what it is told. A test
 * adjusts the fixture's fields, calls show() to build the player on first use and hand it a song,
 * then moves time with playFor() or runUntil(). Results are read back from display, persisted, and
 * the notification record in names and infos. The helpers step the manual clock themselves, so the
 * main loop's time is separate from the real time that background work takes.
 */
#pragma once

#include "audio/audio_kit.h"
#include "audio/audio_system.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "model/catalogues.h"
#include "player/player.h"
#include "styles/style_catalog.h"

#include "audio_test_support.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace player_test {

// The song screen as a list of what it was told.
struct Display : player::PlayerDisplay {
    // Holds the playing state and chord strip calls in order, so a test can compare their sequence
    // without the label, staleness and export updates, which have fields of their own.
    QStringList calls;
    QString stylesLabel, tempoLabel, chorusesLabel;
    QStringList shared;
    std::vector<foundation::Error> failures;
    std::vector<player::ExportScreenState> screens;
    // Each flag holds the latest state alone: an overlay shown and dismissed between two checks
    // leaves false and no other trace.
    bool screenShown = false, overlayShown = false;
    std::vector<bool> stale;  // every "the sound is (not) stale" the player showed

    void setTempoButtonLabel(const QString& t) override { tempoLabel = t; }
    void setChorusesButtonLabel(const QString& t) override { chorusesLabel = t; }
    void setStylesButtonLabel(const QString& t) override { stylesLabel = t; }
    void setPlaying() override { calls << "setPlaying"; }
    void setPaused() override { calls << "setPaused"; }
    void setStopped() override { calls << "setStopped"; }
    void setNeedsRegeneration(bool needs) override { stale.push_back(needs); }
    void showActivityOverlay() override { overlayShown = true; }
    void dismissActivityOverlay() override { overlayShown = false; }
    void closeChordStrips() override { calls << "closeChordStrips"; }
    void showChordsInStrips() override { calls << "showChords"; }
    void presentExportScreen() override { screenShown = true; }
    void updateExportScreen(const player::ExportScreenState& s) override { screens.push_back(s); }
    void dismissExportScreen() override { screenShown = false; }
    void shareAudioFileAtPath(const QString& path) override { shared << path; }
    void showFailure(const foundation::Error& e) override { failures.push_back(e); }
    std::vector<QString> playbackFailures;  // their keys
    void showPlaybackFailure(const foundation::Error& e) override {
        playbackFailures.push_back(e.key);
    }
};

// A controller over a real generator and the built-in styles, a manual audio system
// that nothing pulls but playFor(), and a fake clock.
struct PlayerFixture : ::testing::Test {
    QTemporaryDir dir;
    // Members are built top down and destroyed bottom up. The clock comes before the kit, whose
    // options take its address, and the store before the generator that is given it. The player
    // comes after the objects it is handed, so it is destroyed before them.
    foundation::ManualClock clock;
    audio::AudioKit kit{[this] {
        audio::AudioKitOptions options = audio_test::headlessKit();
        options.clock = &clock;  // the output's rest too
        return options;
    }()};
    foundation::NotificationCenter center;
    engine::MemorySettingsStore store;
    engine::MidiGenerator generator{styles::builtinStyles(), store};
    QVariantMap settings;
    QHash<QString, QString> persisted;  // "key|title|playlist" -> value
    Display display;
    QString deviceModel = "x86_64";
    QString temporaryFolder;
    player::BackgroundRunner background;  // unset: the shared pool
    QDateTime now;
    std::unique_ptr<player::Player> player;
    QStringList names;
    std::vector<QVariantMap> infos;
    // Declared after names and infos, which the callback fills, so both exist before it can run.
    // One call appends to both, so names[i] and infos[i] describe the same notification.
    foundation::ObserverToken token = center.addObserver(QString(), [this](const auto& n) {
        names << n.name;
        infos.push_back(n.userInfo);
    });

    static QString persistKey(const QString& key, const QString& title, const QString& list) {
        return key + '|' + title + '|' + list;
    }

    model::Song song(const QString& style = "Medium Swing",
                     const QString& chart = "[T44C |F |G7 |C Z") {
        model::Song s;
        s.title = "The Test Song";
        s.style = style;
        s.keySignature = "C";
        s.chordProgression = chart;
        return s;
    }

    void makePlayer() {
        player::PlayerPersistence persistence;
        persistence.value = [this](const QString& k, const QString& t,
                                   const QString& l) -> std::optional<QString> {
            const QString key = persistKey(k, t, l);
            // A missing entry gives nullopt while a stored empty text comes back as a value, so
            // the caller can tell the two apart.
            if (!persisted.contains(key))
                return std::nullopt;
            return persisted.value(key);
        };
        // The value is the second argument here, before title and playlist; the entry's key is
        // still built in the getter's order, so both reach the same entry.
        persistence.setValue = [this](const QString& k, const QString& v, const QString& t,
                                      const QString& l) { persisted[persistKey(k, t, l)] = v; };
        // settings and now are looked up at each call, so a test may change them after the player
        // exists. The choice between temporaryFolder and dir is made here, so that field must be
        // set before the first show().
        player = std::make_unique<player::Player>(player::Player::Environment{
            kit, center, clock, generator, styles::builtinStyles(), store,
            [this](const QString& key) { return settings.value(key); }, persistence,
            temporaryFolder.isEmpty() ? dir.path() : temporaryFolder, deviceModel,
            model::stylesCatalogue(), background, [this] { return now; }});
        player->setDisplay(&display);
    }

    void show(const model::Song& s) {
        // Later calls reuse the player, so a test can change songs on it, or call makePlayer()
        // itself beforehand.
        if (!player)
            makePlayer();
        player->setSong(s);
        player->setPlaylist(QString());
        player->playerWillAppear();
    }

    // Plays `ms` of the device: the mixer renders and the main loop runs alongside.
    void playFor(int ms) {
        // Time moves in whole 10 ms steps: playFor(25) runs at 0, 10 and 20 and so advances 30 ms.
        // The output system is looked up again on each step because it can be null; the clock
        // advances even then.
        for (int done = 0; done < ms; done += 10) {
            if (auto* system = kit.outputSystemObject(); system) {
                std::vector<float> block(480);
                system->render(block.data(), 240);
            }
            clock.advance(10);
        }
    }

    // Runs the main loop's polls while a background render or conversion goes on.
    template <typename Done>
    bool runUntil(Done done, int realMsLimit = 20000) {
        // Each round advances 200 fake ms for a 2 ms real sleep, which gives other threads time to
        // work. The default limit allows 10000 rounds; it counts the sleep asked for, not measured
        // time.
        for (int waited = 0; waited < realMsLimit && !done(); waited += 2) {
            clock.advance(200);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so work that finishes in the last round still counts as success.
        return done();
    }
};

}  // namespace player_test
