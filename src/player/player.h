#pragma once

#include "engine/generation_ranges.h"
#include "engine/performance.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "model/song.h"
#include "player/play_request.h"
#include "player/playback.h"
#include "player/player_display.h"
#include "player/style_choice.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace audio {
class AudioKit;
}
namespace engine {
class MidiGenerator;
class SettingsStore;
class StyleRegistry;
class ZorviProStyle;
}  // namespace engine

namespace player {

// The per-song player settings of the library ("ZVB_PLAYER_PERSISTENCE_STYLE",
// "..._TEMPO", "..._CHORUSES") for a title in a playlist (empty: the main library).
struct PlayerPersistence {
    std::function<std::optional<QString>(const QString& key, const QString& title,
                                         const QString& playlist)>
        value;
    std::function<void(const QString& key, const QString& value, const QString& title,
                       const QString& playlist)>
        setValue;
    // Whether a choice made now would be stored (none: always). A choice that would not
    // is not kept: the controls go back to the stored settings.
    std::function<bool()> canStore;
};

// Runs `work` off the main thread, then `done` on the main thread.
using BackgroundRunner = std::function<void(std::function<foundation::Status()> work,
                                            std::function<void(foundation::Status)> done)>;

// The playback controller of the song screen: chooses the style, tempo and
// choruses a song plays with, builds each start's generation request, starts, pauses,
// resumes, loops and stops playback through its MIDI player, keeps the display in
// step and stores the per-song settings. Recording and audio export are further
// operations of the same controller. Main thread.
class Player {
public:
    static constexpr int kMinTempo = engine::kTempoRange.low, kMaxTempo = engine::kTempoRange.high;
    static constexpr int kMinChoruses = engine::kChorusesRange.low,
                         kMaxChoruses = engine::kChorusesRange.high;

    struct Environment {
        audio::AudioKit& kit;
        foundation::NotificationCenter& center;
        foundation::Clock& clock;
        engine::MidiGenerator& generator;
        const engine::StyleRegistry& styles;   // what the generator creates styles from
        engine::SettingsStore& styleSettings;  // the store those styles read
        std::function<QVariant(const QString& key)> setting;  // the defaults store
        PlayerPersistence persistence;
        QString temporaryFolder;
        QString deviceModel;  // sizes loops and the AAC estimate; a desktop matches no row
        StyleCatalogue catalogue;
        BackgroundRunner background;     // unset: the shared pool
        std::function<QDateTime()> now;  // unset: the current local time
    };

    explicit Player(Environment environment);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The song screen; null when it is gone (then hide() does nothing).
    void setDisplay(PlayerDisplay* display) { m_display = display; }
    // The audio layer it plays through (the recording dialog's microphone) and the
    // folder of its temporary files.
    audio::AudioKit& audioKit() const { return m_env.kit; }
    const QString& temporaryFolder() const { return m_env.temporaryFolder; }
    void setSong(const model::Song& song) { m_song = song; }
    const model::Song& song() const { return m_song; }
    void setPlaylist(const QString& playlist) { m_playlist = playlist; }
    const QString& playlist() const { return m_playlist; }
    void setKeySignatureDifference(int semitones) { m_keySignatureDifference = semitones; }
    int keySignatureDifference() const { return m_keySignatureDifference; }

    // Resolves and shows style, choruses and tempo for the song; not while
    // playing or paused.
    void playerWillAppear();
    // A press of play: the transport (pause, resume, or start from the beginning), a
    // start from a bar, or a loop. The display then shows the transport's state.
    void start(const PlayRequest& request);
    // The transport toggle: pause, resume, or start from the beginning.
    void play();
    void togglePlayback();
    // Loops bars a..b (from 1), repeated to fill the device's time budget.
    void loopFromBar(int firstBar, int lastBar);
    // Stops playback and recording; during generation it is retried every 0.1 s.
    void stop();
    // The generator has made its file and the sound is about to start.
    void hide();
    void hideAndStop();

    bool isPlaying() const;
    bool isPaused() const { return m_playback->isPaused(); }
    bool isGenerating() const { return m_playback->isGenerating(); }
    // The sound playing or paused was made from other settings than a start now would
    // use (style, tempo, choruses, key, practice steps, instruments): the next play()
    // makes it again, a loop as a loop.
    bool soundIsStale() const;
    // Settings the player does not hold changed (the practice steps, a part's
    // instrument): the display learns whether the sound is stale now.
    void settingsChanged();
    // The request the latest start generated from; none before the first.
    const std::optional<engine::GenerationRequest>& playingRequest() const {
        return m_playingRequest;
    }

    void setTempo(int bpm);
    void setChoruses(int count);
    void setStyle(const QString& style);
    int tempo() const { return m_tempo; }
    int choruses() const { return m_choruses; }
    const QString& style() const { return m_style; }
    void savePlayerPersistence();
    // The song's style, choruses and tempo as stored, shown on the controls.
    void showStoredSettings();

    // Recording (the MIDI player calls startRecording at the first sound).
    void startRecording();
    void stopRecording();
    const QString& recordAudioFilePath() const { return m_recordAudioFilePath; }

    // Audio export into the temporary folder, then to the share sheet.
    void exportToWav();
    void exportToAac();
    // The export screen's cancel button.
    void cancelExport() { m_exportCanceled = true; }
    bool isExporting() const { return m_exporting; }

    // The song as a Standard MIDI File for other players (GM-mapped), or nothing
    // when generation failed.
    std::optional<QByteArray> midiFileForSharing();
    // The song's file as the player plays it (clears the error flag). Nothing when
    // generation failed.
    std::optional<QByteArray> dataFromSong();

    // What the next start generates from, before the start's own choices (starting
    // bar, practice and count-in settings).
    const engine::GenerationRequest& settings() const { return m_request; }
    // The request of a start now: the settings with the practice and count-in
    // settings read.
    engine::GenerationRequest generationRequest() const;

    Playback& playback() { return *m_playback; }
    const Playback& playback() const { return *m_playback; }

private:
    // The device output did not start, or the stream that ran was lost
    // (audio::kOutputDidNotStartNotification, audio::kOutputLostNotification).
    void outputFailed(const foundation::Notification& notification);
    // What a sound is made of that may change while it plays.
    struct SoundSettings {
        QString style;
        int tempo = 0, choruses = 0, keySignatureDiff = 0, practiceKeys = 0, practiceTempo = 0;
        std::vector<int> instruments;  // the style's parts' choices
        bool operator==(const SoundSettings&) const = default;
    };
    SoundSettings soundSettings() const;
    // The style whose parts the sound settings ask for their choices, made once per
    // style rather than at each tempo step; null when the name is no style.
    engine::ZorviProStyle* soundStyle(const QString& style) const;
    void showWhetherStale();
    // Generates and plays from `bar` (from 1; 0 the start), after the overlay shows.
    void playFromBar(int bar);
    bool startPlayback(int bar);
    // The play button's look: playing, paused or stopped, as the playback is.
    void showTransportState();
    void reportRefusedSound();
    // The default tempo of the chosen style; 0 when it names no style.
    int defaultTempoForCurrentStyle() const;
    void removeActivityIndicator();
    void checkIfPlayerReachedEnd();
    void post(const QString& name) const;
    QVariant setting(const char* key) const;
    std::optional<QString> stored(const char* key) const;
    void showSettings();

    void convertRecording();
    void convertRecordingDone(const QString& m4aPath, const foundation::Status& status);
    void startExport(bool toAac);
    void updateExportProgress();
    void convertAudio();
    void updateAacExportProgress(int convertedMs);
    void aacConversionDone(const QString& m4aPath, const foundation::Status& status);
    // A finished WAV-to-AAC conversion: the ".m4a" is offered for sharing, or the
    // failure is logged and shown.
    void offerConvertedAudio(const QString& m4aPath, const foundation::Status& status);
    void showExportScreen(const QString& action, float progress, const QString& time);
    void finishExportScreen();
    void runInBackground(std::function<foundation::Status()> work,
                         std::function<void(foundation::Status)> done);

    Environment m_env;
    engine::GenerationRequest m_request;
    std::unique_ptr<Playback> m_playback;
    PlayerDisplay* m_display = nullptr;
    model::Song m_song;
    QString m_playlist;
    int m_keySignatureDifference = 0;
    int m_tempo = 0;
    int m_choruses = 0;
    QString m_style;
    QString m_recordAudioFilePath;
    // What the sound that plays was made from; none before the first start.
    std::optional<engine::GenerationRequest> m_playingRequest;
    std::optional<SoundSettings> m_playing;
    // The style soundStyle() keeps and the name it was made for. Its parts read their
    // choices from the store at each question, so an instrument changed anywhere (the
    // mixer, a reset of the settings) counts at once without the style made again.
    mutable std::optional<QString> m_soundStyleName;
    mutable std::unique_ptr<engine::ZorviProStyle> m_soundStyle;

    float m_deviceAacExportFactor = 0;
    bool m_exportToAac = false;
    bool m_exporting = false;
    bool m_exportCanceled = false;
    int m_exportLengthMs = 0;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);

    foundation::ObserverToken m_hideObserver, m_importObserver, m_outputObserver, m_lostObserver;
    foundation::ScheduledCall m_deferredPlay, m_errorPoll, m_endPoll, m_deferredStop;
    foundation::ScheduledCall m_exportPoll, m_startOutput;
};

}  // namespace player
