/*
 * Renders the song to a WAV file through the same startPlayback() that ordinary playback uses,
 * converts it to AAC if asked, and offers the result for sharing. A clock poll follows the
 * rendering until the track's position reaches its length; for AAC, a background conversion then
 * runs while the poll shows an estimate of its progress. The export path held by the playback
 * links the steps: while set, it names the target, and once cleared, a late conversion result is
 * dropped. Cancelling only raises a flag, which the next poll acts on.
 */
#include "player/player.h"

#include "audio/aac_converter.h"
#include "audio/export_progress.h"
#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "model/text_helpers.h"

#include <QFile>

namespace player {
namespace {

// The conversion estimate moves on by a literal 200 at each poll, so the two numbers must change
// together or the remaining time shown runs at the wrong pace.
constexpr qint64 kExportPollMs = 200;

QString localised(const char* key) {
    return foundation::Localization::shared().text(QString::fromLatin1(key));
}

}  // namespace

// The flag is read on the main thread, where the controller also lives and is destroyed, so it
// cannot go away between the check and the call.
void Player::runInBackground(std::function<foundation::Status()> work,
                             std::function<void(foundation::Status)> done) {
    // The hand-back is dropped when the controller is gone by then.
    auto guarded = [alive = m_alive, done = std::move(done)](foundation::Status status) {
        if (*alive)
            done(std::move(status));
    };
    if (m_env.background) {
        m_env.background(std::move(work), std::move(guarded));
        return;
    }
    foundation::runInBackground(std::move(work), std::move(guarded));
}

void Player::exportToWav() {
    startExport(false);
}

void Player::exportToAac() {
    startExport(true);
}

void Player::startExport(bool toAac) {
    // The platform's audio-session category and the converter's interruption state
    // have no counterpart here.
    m_exportToAac = toAac;
    m_deviceAacExportFactor = toAac ? audio::aacTimeFactor(m_env.deviceModel) : 0.0f;
    // cancelExport() only ever sets this flag; left over from an earlier export, it would end the
    // new one at its first poll.
    m_exportCanceled = false;
    const QString wavPath = audio::exportWavPath(
        m_env.temporaryFolder, model::safeFilename(m_song.titleWithArticleInTheFront()));
    m_playback->setExportAudioFilePath(wavPath);
    // Start values that keep position below length, 0 < 1, until real ones arrive. With 0 and 0,
    // or the figures of a finished track, the first poll could take the export for complete.
    m_playback->setLengthOfTrack(1);
    m_playback->setPositionOfTrack(0);
    // Called directly, without playFromBar(): there is no overlay delay, no start of the device
    // output and no end poll. The export path must already be set by now.
    if (!startPlayback(0)) {
        m_playback->setExportAudioFilePath(QString());
        // A failed generation has told the user already; a sound that could not be
        // made (an unwritable file, a missing bank) must be told too.
        if (!m_playback->chordError() && m_display)
            m_display->showFailure(
                m_playback->lastSoundStatus().ok()
                    ? foundation::Error{QStringLiteral("player.error.export_failed"), wavPath}
                    : m_playback->lastSoundStatus().error());
        // No error poll is scheduled for an export, so the flag is cleared here and does not carry
        // over into later playback.
        m_playback->setChordError(false);
        return;
    }
    // Set only after a successful start. While it is true, outputFailed() ignores trouble with the
    // device.
    m_exporting = true;
    if (m_display)
        m_display->presentExportScreen();
    m_exportPoll = m_env.clock.schedule(kExportPollMs, [this] { updateExportProgress(); });
}

void Player::showExportScreen(const QString& action, float progress, const QString& time) {
    if (m_display)
        m_display->updateExportScreen({m_song.titleWithArticleInTheFront(), action,
                                       localised("__TIME_REMAINING__") + time, progress});
}

void Player::finishExportScreen() {
    m_exporting = false;
    if (m_display)
        m_display->dismissExportScreen();
}

void Player::updateExportProgress() {
    // The playback is stopped while the path is still set; clearing the path afterwards sends
    // later playback to the device again.
    if (m_exportCanceled) {
        m_playback->stop();
        finishExportScreen();
        m_playback->setExportAudioFilePath(QString());
        return;
    }
    m_playback->updatePlaybackPosition();
    const int length = m_playback->lengthOfTrack(), position = m_playback->positionOfTrack();
    const audio::ExportProgress p =
        audio::renderingProgress(length, position, m_deviceAacExportFactor);
    showExportScreen(localised("__EXPORTING_AUDIO__"), p.fraction, p.remainingText);
    // With a length of 60000 ms, a position of 45000 asks for another poll, and 60000 falls
    // through to finish the file.
    if (position < length) {
        m_exportPoll = m_env.clock.schedule(kExportPollMs, [this] { updateExportProgress(); });
        return;
    }
    m_playback->stop();  // completes the WAV file
    // A copy is needed, as the playback's own path is cleared before the file is shared.
    const QString wavPath = m_playback->exportAudioFilePath();
    if (!m_exportToAac) {
        finishExportScreen();
        // The share sheet takes the file; later playback goes to the device again.
        m_playback->setExportAudioFilePath(QString());
        if (m_display)
            m_display->shareAudioFileAtPath(wavPath);
        return;
    }
    m_exportLengthMs = length;
    showExportScreen(localised("CONVERTING_TO_AAC"), p.fraction, p.remainingText);
    convertAudio();
    updateAacExportProgress(length);
}

void Player::convertAudio() {
    const QString wav = m_playback->exportAudioFilePath();
    const QString m4a = audio::m4aPathFor(wav);
    // The work captures only the two paths by value, so it touches no member from the other
    // thread; this is used only in the hand-back.
    runInBackground([wav, m4a] { return audio::convertWavToAac(wav, m4a); },
                    [this, m4a](const foundation::Status& status) {
                        // A cancelled export has cleared its target: drop the result.
                        if (!m_playback->exportAudioFilePath().isEmpty())
                            aacConversionDone(m4a, status);
                    });
}

// The time is an estimate, not measured from the converter: it starts at the track length and
// grows by 200 per poll, so 60000 is followed by 60200 and 60400. A cancel does not interrupt the
// conversion; it closes the screen and clears the path.
void Player::updateAacExportProgress(int convertedMs) {
    if (m_exportCanceled) {
        m_exportPoll.cancel();
        finishExportScreen();
        m_playback->setExportAudioFilePath(QString());
        return;
    }
    const audio::ExportProgress p =
        audio::conversionProgress(m_exportLengthMs, convertedMs, m_deviceAacExportFactor);
    showExportScreen(localised("CONVERTING_TO_AAC"), p.fraction, p.remainingText);
    // When the estimate runs out before the conversion does, polling ends and the screen stays
    // until aacConversionDone() closes it.
    if (p.remainingMs >= 1)
        m_exportPoll = m_env.clock.schedule(
            kExportPollMs, [this, convertedMs] { updateAacExportProgress(convertedMs + 200); });
}

void Player::aacConversionDone(const QString& m4aPath, const foundation::Status& status) {
    // The conversion may finish ahead of the estimate; a poll still waiting would then update a
    // screen that has been dismissed.
    m_exportPoll.cancel();
    finishExportScreen();
    m_playback->setExportAudioFilePath(QString());
    // On failure the converter has deleted its partial file; the WAV stays as it was.
    offerConvertedAudio(m4aPath, status);
}

void Player::offerConvertedAudio(const QString& m4aPath, const foundation::Status& status) {
    // The failure is logged even when no display is there to show it.
    if (!status.ok()) {
        foundation::writeLogLine(
            foundation::LogStream::System,
            QStringLiteral("%1 %2").arg(status.error().key, status.error().detail));
        if (m_display)
            m_display->showFailure(status.error());
        return;
    }
    if (m_display)
        m_display->shareAudioFileAtPath(m4aPath);
}

}  // namespace player
