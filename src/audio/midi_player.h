#pragma once

#include "audio/midi_sound.h"
#include "engine/performance.h"
#include "foundation/notification_center.h"
#include "foundation/result.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace audio {

// Turns a performance into sound: a start writes its file to "song.mid" in the
// temporary folder, opens it on the current system (the device, or the WAV writer
// while exporting), sets the part volumes and the room from the settings and, on
// the device, holds it paused until playPause(). The mixer's notifications reach the
// sound while it plays or is paused. Main thread.
class MidiPlayer {
public:
    struct Environment {
        AudioKit& kit;
        foundation::NotificationCenter& center;
        std::function<QVariant(const QString& key)> setting;  // the defaults store
        QString temporaryFolder;
    };

    explicit MidiPlayer(Environment environment);
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    // Plays `performance` with the mix of `style` (its display name). False when the
    // sound could not be made (lastSoundStatus() says why, and the log line is written).
    bool play(const engine::Performance& performance, const QString& style);
    void playPause();
    // Ends the sound (and completes an export file).
    void stop();
    // The export's progress figures (ms).
    void updatePlaybackPosition();

    bool isPlaying() const { return m_isPlaying; }
    bool isPaused() const { return m_isPaused; }
    QString exportAudioFilePath() const { return m_exportAudioFilePath; }
    void setExportAudioFilePath(const QString& path) { m_exportAudioFilePath = path; }
    bool isExporting() const { return !m_exportAudioFilePath.isEmpty(); }
    int lengthOfTrack() const { return m_lengthOfTrack; }
    void setLengthOfTrack(int ms) { m_lengthOfTrack = ms; }
    int positionOfTrack() const { return m_positionOfTrack; }
    void setPositionOfTrack(int ms) { m_positionOfTrack = ms; }
    const foundation::Status& lastSoundStatus() const { return m_soundStatus; }
    MidiSound& sound() { return m_sound; }
    const MidiSound& sound() const { return m_sound; }

private:
    Environment m_env;
    MidiSound m_sound;
    foundation::ObserverToken m_fxObserver, m_volumeObserver;
    foundation::Status m_soundStatus;
    bool m_isPlaying = false, m_isPaused = false;
    // The band has sounded since play(): a playPause that makes it sound again resumes it.
    bool m_hasSounded = false;
    int m_lengthOfTrack = 0, m_positionOfTrack = 0;
    QString m_exportAudioFilePath;
};

}  // namespace audio
