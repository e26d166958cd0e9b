#pragma once

#include "audio/midi_sound.h"
#include "audio/playback_generator.h"
#include "audio/position_timer.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace audio {

// Turns the generator's file into sound: a start generates, writes "song.mid" to
// the temporary folder, opens it on the current system (the device, or the WAV
// writer while exporting), sets the part volumes and the room, starts paused and
// runs half a second later under the position timer. Main thread.
class MidiPlayer {
public:
    struct Environment {
        AudioKit& kit;
        foundation::NotificationCenter& center;
        foundation::Clock& clock;
        PlaybackGenerator& generator;
        std::function<QVariant(const QString& key)> setting;  // the defaults store
        QString temporaryFolder;
        std::function<void()> startRecording;  // the controller's
    };

    explicit MidiPlayer(Environment environment);
    ~MidiPlayer();
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    // A text holding a bar number starts there; anything else at bar 0. False when
    // generation failed or the sound could not be made (chordError() tells which).
    bool play(const QVariant& startingBar);
    void playPause();
    // Does nothing while generating.
    void stop();
    void updateMidiGenerator();
    // The song's file for sharing or a start: clears the error flag and remembers the
    // choruses stop() restores. Nothing when generation failed.
    std::optional<QByteArray> dataFromSong();
    // The export's progress figures (ms).
    void updatePlaybackPosition();

    bool isPlaying() const { return m_isPlaying; }
    bool isPaused() const { return m_isPaused; }
    bool isGenerating() const { return m_isGenerating; }
    void setIsGenerating(bool generating) { m_isGenerating = generating; }
    bool isRecording() const { return m_isRecording; }
    void setIsRecording(bool recording) { m_isRecording = recording; }
    bool chordError() const { return m_chordError; }
    void setChordError(bool error) { m_chordError = error; }
    QString exportAudioFilePath() const { return m_exportAudioFilePath; }
    void setExportAudioFilePath(const QString& path) { m_exportAudioFilePath = path; }
    int lengthOfTrack() const { return m_lengthOfTrack; }
    void setLengthOfTrack(int ms) { m_lengthOfTrack = ms; }
    int positionOfTrack() const { return m_positionOfTrack; }
    void setPositionOfTrack(int ms) { m_positionOfTrack = ms; }
    int countInTimeMs() const { return m_timer.countInTimeMs(); }
    int chorusCounter() const { return m_chorusCounter; }
    void setOriginalNumberOfChoruses(int n) { m_originalNumberOfChoruses = n; }
    int originalNumberOfChoruses() const { return m_originalNumberOfChoruses; }
    const foundation::Status& lastSoundStatus() const { return m_soundStatus; }
    const PositionTimer& timer() const { return m_timer; }
    MidiSound& sound() { return m_sound; }

private:
    bool startSound(const QByteArray& midi, int startBar);
    PositionTimer::Plan timerPlan() const;
    void post(const QString& name, const QVariantMap& info = {}) const;
    bool boolSetting(const char* key) const;
    int intSetting(const char* key) const;

    Environment m_env;
    MidiSound m_sound;
    PositionTimer m_timer;
    foundation::ScheduledCall m_deferredPlay;
    foundation::ObserverToken m_fxObserver, m_volumeObserver;
    foundation::Status m_soundStatus;
    bool m_isPlaying = false, m_isPaused = false, m_isGenerating = false;
    bool m_isRecording = false, m_chordError = false;
    bool m_lowCpuMode = false, m_showChorusMarks = true;
    int m_currentTempo = 120, m_keyDiffBackup = 0, m_practiceKeys = 0, m_practiceTempo = 0;
    int m_chorusCounter = 1, m_originalNumberOfChoruses = 1;
    int m_lengthOfTrack = 0, m_positionOfTrack = 0;
    QString m_exportAudioFilePath;
};

}  // namespace audio
