#pragma once

#include "audio/midi_player.h"
#include "engine/performance.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "player/position_timer.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace player {

// One performance on its way to the ears and the display: the MIDI player makes the
// sound, which starts paused and runs half a second later; the position timer follows
// it with the bar, chorus and count-in notifications; a stop clears what the display
// showed. The chorus display, the practice settings and the low-CPU mode are decided
// here. Main thread.
class Playback {
public:
    struct Environment {
        audio::AudioKit& kit;
        foundation::NotificationCenter& center;
        foundation::Clock& clock;
        std::function<QVariant(const QString& key)> setting;  // the defaults store
        QString temporaryFolder;
        std::function<void()> startRecording;  // the controller's
        std::function<void()> stopped;         // after every stop (the controller clears the loop)
    };

    explicit Playback(Environment environment);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Before a generation: the kit is marked playing and the error flag cleared.
    void willGenerate();
    // Plays what the generation of `request` made. False when it made no file (then
    // chordError() is set) or the sound could not be made; both end in stop().
    bool play(const engine::Performance& performance, const engine::GenerationRequest& request);
    void playPause();
    // Does nothing while generating.
    void stop();
    void updatePlaybackPosition() { m_midi.updatePlaybackPosition(); }

    bool isPlaying() const { return m_midi.isPlaying(); }
    bool isPaused() const { return m_midi.isPaused(); }
    bool isGenerating() const { return m_isGenerating; }
    void setIsGenerating(bool generating) { m_isGenerating = generating; }
    bool isRecording() const { return m_isRecording; }
    void setIsRecording(bool recording) { m_isRecording = recording; }
    bool chordError() const { return m_chordError; }
    void setChordError(bool error) { m_chordError = error; }
    QString exportAudioFilePath() const { return m_midi.exportAudioFilePath(); }
    void setExportAudioFilePath(const QString& path) { m_midi.setExportAudioFilePath(path); }
    int lengthOfTrack() const { return m_midi.lengthOfTrack(); }
    void setLengthOfTrack(int ms) { m_midi.setLengthOfTrack(ms); }
    int positionOfTrack() const { return m_midi.positionOfTrack(); }
    void setPositionOfTrack(int ms) { m_midi.setPositionOfTrack(ms); }
    int countInTimeMs() const { return m_timer.countInTimeMs(); }
    int chorusCounter() const { return m_chorusCounter; }
    const foundation::Status& lastSoundStatus() const { return m_midi.lastSoundStatus(); }
    const PositionTimer& timer() const { return m_timer; }
    audio::MidiSound& sound() { return m_midi.sound(); }
    const audio::MidiSound& sound() const { return m_midi.sound(); }
    audio::MidiPlayer& midi() { return m_midi; }

private:
    bool startSound(const engine::Performance& performance,
                    const engine::GenerationRequest& request);
    PositionTimer::Plan timerPlan(const engine::Performance& performance,
                                  const engine::GenerationRequest& request) const;
    void post(const QString& name, const QVariantMap& info = {}) const;

    Environment m_env;
    audio::MidiPlayer m_midi;
    PositionTimer m_timer;
    foundation::ScheduledCall m_deferredPlay;
    bool m_isGenerating = false, m_isRecording = false, m_chordError = false;
    bool m_lowCpuMode = false, m_showChorusMarks = true;
    int m_chorusCounter = 1;
    int m_countInMarks = 0;
    QString m_chordProgression;  // the chart that plays, for the display's clearing form
};

}  // namespace player
