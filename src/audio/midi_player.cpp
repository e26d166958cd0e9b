#include "audio/midi_player.h"

#include "audio/audio_notifications.h"
#include "foundation/log.h"

#include <QDir>
#include <QFile>

namespace audio {

MidiPlayer::MidiPlayer(Environment environment)
    : m_env(std::move(environment)), m_sound(m_env.kit) {
    m_fxObserver = m_env.center.addObserver(
        kPlayerFxChangeNotification, [this](const foundation::Notification& n) {
            if (m_sound.exists())
                m_sound.setFx(n.userInfo.value(kFxKey).toFloat());
        });
    m_volumeObserver = m_env.center.addObserver(
        kPlayerVolumeChangeNotification, [this](const foundation::Notification& n) {
            if (!m_isPlaying && !m_isPaused)
                return;
            const QVariantMap slider = n.userInfo.value(kVolumeKey).toMap();
            m_sound.setPartVolume(slider.value(kVolumeTagKey).toInt(),
                                  slider.value(kVolumeValueKey).toFloat());
        });
}

bool MidiPlayer::play(const engine::Performance& performance, const QString& style) {
    // A scratch copy in the program's own temporary folder, where the program can find
    // it again (its full path, never a shortened copy). The sound plays from the bytes in
    // memory, so a failed write loses only this copy and never touches the user's files:
    // an export reaches the user's path through the durable writer. A failure is logged.
    QFile file(QDir(m_env.temporaryFolder).filePath(QStringLiteral("song.mid")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(performance.midi) != performance.midi.size() || !file.flush()) {
        foundation::writeLogLine(foundation::LogStream::StandardError,
                                 QStringLiteral("song.mid: %1").arg(file.errorString()));
    }
    file.close();
    const MixerSettings mixer = MixerSettings::fromSettings(m_env.setting);
    m_soundStatus = m_sound.start(performance.midi, style, mixer, m_exportAudioFilePath);
    if (!m_soundStatus.ok()) {
        foundation::writeLogLine(
            foundation::LogStream::StandardError,
            QStringLiteral("%1 %2").arg(m_soundStatus.error().key, m_soundStatus.error().detail));
        return false;
    }
    if (isExporting())
        return true;  // the export polls updatePlaybackPosition
    m_isPlaying = false;
    m_isPaused = true;
    m_hasSounded = false;
    return true;
}

void MidiPlayer::playPause() {
    m_isPlaying = !m_isPlaying;
    m_isPaused = !m_isPaused;
    // A band that sounds again sounds through a running stream: one that rested or was
    // lost while it was paused starts (a fresh one) first. Its first start is play()'s:
    // a second one here would fail once more where the first failed, after the player
    // stopped for it.
    if (m_isPlaying && m_hasSounded && !isExporting())
        m_env.kit.startAU();
    if (m_isPlaying)
        m_hasSounded = true;
    m_env.kit.setIsPlaying(m_sound.playPause());
}

void MidiPlayer::stop() {
    m_sound.stop();  // also completes an export file
    m_env.kit.setIsPlaying(false);
    m_env.kit.restWhenIdle();
    m_isPlaying = false;
    m_isPaused = false;
}

void MidiPlayer::updatePlaybackPosition() {
    if (!m_sound.exists()) {
        // A sound that is gone has ended: the export poll must see its end.
        m_positionOfTrack = m_lengthOfTrack;
        return;
    }
    const SoundPosition p = m_sound.position();
    m_lengthOfTrack = int(m_sound.lengthMs());
    m_positionOfTrack = p.finished ? m_lengthOfTrack : int(p.ms);
}

}  // namespace audio
