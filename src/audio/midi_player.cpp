#include "audio/midi_player.h"

#include "audio/audio_notifications.h"
#include "audio/recording_mix.h"
#include "foundation/log.h"

#include <QDir>
#include <QSaveFile>

namespace audio {
namespace {

constexpr qint64 kStartDelayMs = 500;

}  // namespace

MidiPlayer::MidiPlayer(Environment environment)
    : m_env(std::move(environment)), m_sound(m_env.kit), m_timer(m_env.center, m_env.clock) {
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

MidiPlayer::~MidiPlayer() {
    m_deferredPlay.cancel();
    m_timer.stop();
}

void MidiPlayer::post(const QString& name, const QVariantMap& info) const {
    m_env.center.post(name, nullptr, info);
}

bool MidiPlayer::boolSetting(const char* key) const {
    return m_env.setting && m_env.setting(QString::fromLatin1(key)).toBool();
}

int MidiPlayer::intSetting(const char* key) const {
    return m_env.setting ? m_env.setting(QString::fromLatin1(key)).toInt() : 0;
}

void MidiPlayer::updateMidiGenerator() {
    m_practiceKeys = intSetting("PREFS_PLAYER_PRACTICE_KEYS");
    m_env.generator.setPracticeKeys(m_practiceKeys);
    m_practiceTempo = intSetting("PREFS_PLAYER_PRACTICE_SPEED");
    m_env.generator.setPracticeTempo(m_practiceTempo);
}

std::optional<QByteArray> MidiPlayer::dataFromSong() {
    m_chordError = false;
    m_originalNumberOfChoruses = m_env.generator.choruses();
    return m_env.generator.generateMidiData();
}

bool MidiPlayer::play(const QVariant& startingBar) {
    PlaybackGenerator& gen = m_env.generator;
    m_env.kit.setIsPlaying(true);
    m_currentTempo = gen.tempo();
    m_showChorusMarks = true;
    m_lowCpuMode = boolSetting("LOW_CPU_MODE");
    m_keyDiffBackup = gen.keySignatureDiff();
    const int start =
        startingBar.typeId() == QMetaType::QString ? startingBar.toString().toInt() : 0;
    gen.setStartingMeasureNumber(start);
    updateMidiGenerator();

    const std::optional<QByteArray> data = dataFromSong();
    if (!data) {
        m_isGenerating = false;
        m_chordError = true;
        stop();
        return false;
    }
    m_chorusCounter = start >= 2 && start > gen.introEndMeasureNumber() + 1 ? 2 : 1;
    post(kHidePlayerNotification);
    return startSound(*data, start);
}

bool MidiPlayer::startSound(const QByteArray& midi, int /*startBar*/) {
    // The file is written whole where the program can find it again; its full path
    // is used, never a shortened copy.
    QSaveFile file(QDir(m_env.temporaryFolder).filePath(QStringLiteral("song.mid")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(midi);
        file.commit();
    }
    m_deferredPlay.cancel();
    m_timer.stop();
    const MixerSettings mixer = MixerSettings::fromSettings(m_env.setting);
    m_soundStatus = m_sound.start(midi, m_env.generator.style(), mixer, m_exportAudioFilePath);
    if (!m_soundStatus.ok()) {
        foundation::writeLogLine(
            foundation::LogStream::StandardError,
            QStringLiteral("%1 %2").arg(m_soundStatus.error().key, m_soundStatus.error().detail));
        m_isGenerating = false;
        stop();
        return false;
    }
    if (!m_exportAudioFilePath.isEmpty()) {
        m_showChorusMarks = false;
        return true;  // the export polls updatePlaybackPosition; no timer runs
    }
    m_timer.start(
        timerPlan(), [this] { return m_sound.position(); }, [this] { stop(); });
    m_isPlaying = false;
    m_isPaused = true;
    m_deferredPlay = m_env.clock.schedule(kStartDelayMs, [this] { playPause(); });
    return true;
}

PositionTimer::Plan MidiPlayer::timerPlan() const {
    const PlaybackGenerator& gen = m_env.generator;
    PositionTimer::Plan plan;
    plan.tempo = m_currentTempo;
    plan.barMarks = gen.measureMarks();
    plan.countInMarks = gen.countInMarks();
    plan.loopTimes = gen.loopTimes();
    plan.choruses = gen.choruses();
    plan.chordProgression = gen.songChordProgression();
    plan.keySignature = gen.songKeySignature();
    plan.keyDiff = m_keyDiffBackup;
    plan.practiceTempo = m_practiceTempo;
    plan.practiceKeys = m_practiceKeys;
    plan.lowCpuMode = m_lowCpuMode;
    plan.showChorusMarks = m_showChorusMarks;
    plan.showPlaybackLocation = true;
    plan.chorusCounter = m_chorusCounter;
    plan.lengthMs = m_sound.lengthMs();
    plan.airPlayOffsetMs = 0;  // no wireless output latency to make up for here
    return plan;
}

void MidiPlayer::playPause() {
    if (m_isGenerating) {
        m_isGenerating = false;
        m_timer.setCountInTimeMs(0);
        if (!m_env.kit.recording().isRecording() && m_isRecording && m_env.startRecording)
            m_env.startRecording();
    }
    m_isPlaying = !m_isPlaying;
    m_isPaused = !m_isPaused;
    m_env.kit.setIsPlaying(m_sound.playPause());
}

void MidiPlayer::stop() {
    if (m_isGenerating)
        return;
    PlaybackGenerator& gen = m_env.generator;
    const int countInMarks = int(gen.countInMarks().size());
    if (m_timer.countInCounter() < countInMarks && m_exportAudioFilePath.isEmpty()) {
        post(kCountInMarkNotification, {{kCountInStringKey, QStringLiteral("*")}});
        m_timer.setCountInCounter(countInMarks);
    }
    m_deferredPlay.cancel();
    m_sound.stop();  // also completes an export file
    m_env.kit.setIsPlaying(false);
    m_isPlaying = false;
    m_isPaused = false;
    m_timer.stop();
    post(kNewMeasureNotification,
         {{kMarkedChordProgressionKey, QLatin1Char('-') + gen.songChordProgression()}});
    post(kNewMeasureForChordNotification);
    gen.clearLoop();
    gen.setStartingMeasureNumber(0);
    gen.setChoruses(m_originalNumberOfChoruses);
    gen.setKeySignatureDifferenceForPractice(0);
    post(kAudioDidStopNotification);
}

void MidiPlayer::updatePlaybackPosition() {
    if (!m_sound.exists()) {
        // A sound that is gone has ended: the export poll must see its end.
        m_positionOfTrack = m_lengthOfTrack;
        return;
    }
    const PositionTimer::Position p = m_sound.position();
    m_lengthOfTrack = int(m_sound.lengthMs());
    m_positionOfTrack = p.finished ? m_lengthOfTrack : int(p.ms);
}

}  // namespace audio
