#include "foundation/settings_keys.h"
#include "player/player.h"

#include "audio/aac_converter.h"
#include "audio/audio_kit.h"
#include "audio/recording_mix.h"
#include "foundation/localization.h"
#include "model/text_helpers.h"

#include <QDir>

namespace player {

namespace {

QString fileTitle(const model::Song& song) {
    return model::safeFilename(song.titleWithArticleInTheFront());
}

}  // namespace

void Player::startRecording() {
    const QDateTime start = m_env.now ? m_env.now() : QDateTime::currentDateTime();
    // Digits only, so the name is the same in every locale.
    const QString stamp = start.toString(QStringLiteral("yyyy-MM-dd' - 'HHmmss"));
    m_recordAudioFilePath =
        QDir(m_env.temporaryFolder)
            .filePath(QStringLiteral("%1 - %2 - recording.wav").arg(stamp, fileTitle(m_song)));
    audio::RecordingMix& recording = m_env.kit.recording();
    // A missing level records the microphone silent, as the dialog leaves it.
    recording.setRecordingVolume(setting(foundation::settings::kRecordingVolume.key).toFloat());
    recording.monitorRecording(false);
    if (const foundation::Status status = recording.startRecording(m_recordAudioFilePath);
        !status.ok()) {
        // Nothing is being recorded: there is nothing to convert or share later.
        m_playback->setIsRecording(false);
        recording.deInitAudioRecorder();
        if (m_display)
            m_display->showFailure(status.error());
    }
}

void Player::stopRecording() {
    audio::RecordingMix& recording = m_env.kit.recording();
    if (!recording.isRecording())
        return;
    recording.stopRecording(m_playback->countInTimeMs());
    recording.deInitAudioRecorder();
    m_playback->setIsRecording(false);
    convertRecording();
}

void Player::convertRecording() {
    const foundation::Localization& texts = foundation::Localization::shared();
    if (m_display) {
        m_display->presentExportScreen();
        m_display->updateExportScreen({m_song.titleWithArticleInTheFront(),
                                       texts.text(QStringLiteral("CONVERTING_TO_AAC")), QString(),
                                       1.0f});
    }
    const QString wav = m_recordAudioFilePath;
    const QString m4a = audio::m4aPathFor(wav);
    runInBackground(
        [wav, m4a] { return audio::convertWavToAac(wav, m4a); },
        [this, m4a](const foundation::Status& status) { convertRecordingDone(m4a, status); });
}

void Player::convertRecordingDone(const QString& m4aPath, const foundation::Status& status) {
    if (m_display)
        m_display->dismissExportScreen();
    // On failure the recording's WAV stays; a missing or partial ".m4a" is never offered.
    offerConvertedAudio(m4aPath, status);
}

}  // namespace player
