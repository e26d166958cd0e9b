/*
 * Exports the shown song as a document, MIDI or audio, and starts a recording of it. The HTML,
 * PDF, MusicXML and MIDI paths build their bytes in memory and hand them to shareBytes, which
 * writes a file in the temporary folder and opens the share dialog on it. WAV and AAC are rendered
 * by the player instead: startAudioExport clears old results and queues the render, the export
 * screen methods show its progress and pass on a cancel, and shareAudioFileAtPath checks a
 * finished file before sharing it. Failures with an error to report go through showFailure, which
 * logs them and tells the user.
 */
#include "ui/song/song_exports.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "audio/aac_converter.h"
#include "audio/export_progress.h"
#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/settings_keys.h"
#include "library/musicxml.h"
#include "library/song_book.h"
#include "model/chart_geometry.h"
#include "model/song.h"
#include "model/text_helpers.h"
#include "player/player.h"
#include "ui/platform/alert.h"
#include "ui/platform/progress_overlay.h"
#include "ui/player/recording_dialog.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_view.h"

namespace ui::song {
namespace {

using foundation::tr;

// The count-in setting's "off"; a recording needs a count-in to trim, so it plays with
// the automatic one instead.
constexpr qint64 kCountInOff = 3;
constexpr qint64 kCountInAutomatic = 2;

void log(const QString& line) {
    foundation::writeLogLine(foundation::LogStream::System, line);
}

}  // namespace

std::optional<QByteArray> songViewAsPdf(SongView& view) {
    // Checked before the view is touched, so a song without a chart leaves its size and printing
    // state alone.
    if (view.song().chordProgression.isEmpty()) {
        return std::nullopt;
    }
    constexpr double kPointsPerUnit = 4;
    const int width = static_cast<int>(kPointsPerUnit * model::ChartLayoutGrid::kDesignWidth);
    // Rounded up so that the last part of a point is not cut off: a sizeY of 100.3 gives 401.2 and
    // a page 402 high. The lower bound of 1 keeps the page from having no height.
    const int height = std::max(1, static_cast<int>(std::ceil(kPointsPerUnit * view.sizeY())));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    // The page may hold the view at a fixed size: the bounds go and come back with it.
    const QSize screenSize = view.size(), smallest = view.minimumSize(),
                largest = view.maximumSize();
    // Kept rather than assumed false, so a view that was already printing stays so afterwards.
    const bool wasPrinting = view.isPrinting();
    view.setPrinting(true);
    view.setFixedSize(width, height);
    bool drawn = false;
    {
        // The writer and painter live only in this block, and the painter, declared last, goes
        // first. Both are done with the buffer before the bytes are looked at below.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);  // one unit a point
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (painter.begin(&writer)) {
            // The empty flags replace Qt's defaults, so neither the window background nor child
            // widgets are drawn, only what the view paints itself.
            view.render(&painter, QPoint(), QRegion(0, 0, width, height), QWidget::RenderFlags());
            drawn = painter.end();
        }
    }
    view.setPrinting(wasPrinting);
    // setFixedSize pinned both bounds to the page size, and a resize is held within the bounds.
    // They must therefore be put back before the old size, or the view would stay as large as the
    // page.
    view.setMinimumSize(smallest);
    view.setMaximumSize(largest);
    view.resize(screenSize);
    if (!drawn || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

QString SongExports::baseName(const model::Song& song) {
    return model::safeFilename(song.titleWithArticleInTheFront());
}

// Gives the semitones upwards from the song's key to the stored one, folded by at most one octave.
// With song key 10 and stored key 2, the difference of -8 becomes 4. Without a stored key the
// target is the song's own, which gives 0.
int SongExports::musicXmlKeyDifference(int songKey, std::optional<int> storedKey) {
    const int target = storedKey.value_or(songKey);
    // Tested on the target before any subtraction, so 12 means no transposition whatever the
    // song's key is.
    if (target == 12) {
        return 0;
    }
    int difference = target - songKey;
    if (difference > 11) {
        difference -= 12;
    }
    if (difference < 0) {
        difference += 12;
    }
    return difference;
}

// Hands back the path only once the whole file is in place; a failure returns an error and shows
// nothing, as telling the user is left to shareBytes.
foundation::Result<QString> SongExports::writeExport(const QString& fileName,
                                                     const QByteArray& bytes) const {
    const QString folder = m_menus.services().temporaryFolder;
    const QString path = QDir(folder).filePath(fileName);
    // Refused before the folder or file is made, so empty bytes leave nothing on disk.
    if (bytes.isEmpty()) {
        return foundation::makeError(QStringLiteral("song.export.empty"), path);
    }
    if (!QDir().mkpath(folder)) {
        return foundation::makeError(QStringLiteral("error.file.unwritable"),
                                     QStringLiteral("%1: the folder cannot be made").arg(folder));
    }
    if (const foundation::Status written = foundation::writeFileDurably(path, bytes);
        !written.ok()) {
        return written.error();
    }
    // What is on disk is what was meant: a short file is never shared.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size()) {
        return foundation::makeError(QStringLiteral("error.file.unwritable"),
                                     QStringLiteral("%1: %2 bytes on disk, %3 written")
                                         .arg(path)
                                         .arg(info.exists() ? info.size() : 0)
                                         .arg(bytes.size()));
    }
    return path;
}

// Tells a missing file from an empty one by the error key. A folder at the path counts as missing.
foundation::Status SongExports::checkExportFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return foundation::makeError(QStringLiteral("song.export.missing"), path);
    }
    if (info.size() <= 0) {
        return foundation::makeError(QStringLiteral("song.export.empty"), path);
    }
    return {};
}

// The suffix brings its own dot, as in ".pdf". The bytes may come as a result that already failed,
// which is reported here so that callers need not check it themselves.
void SongExports::shareBytes(const QString& suffix, const foundation::Result<QByteArray>& bytes) {
    if (!bytes.ok()) {
        showFailure(bytes.error());
        return;
    }
    const model::Song song = m_menus.host().shownSong();
    const foundation::Result<QString> path = writeExport(baseName(song) + suffix, *bytes);
    if (!path.ok()) {
        log(QStringLiteral("Couldn't write to temporary file. %1").arg(path.error().detail));
        showFailure(path.error());
        return;
    }
    m_menus.presentShareDialog(*path);
}

void SongExports::shareSongAsHtml() {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    const QByteArray page =
        m_menus.services().book.exchange().htmlCodeForSong(song, host.playlistName()).toUtf8();
    // writeExport would refuse an empty page too, but this check comes first and logs its own
    // line.
    if (page.isEmpty()) {
        log(QStringLiteral("error creating data from playlist"));
        showFailure(foundation::makeError(QStringLiteral("song.export.empty")));
        return;
    }
    shareBytes(QStringLiteral(".html"), page);
}

void SongExports::shareSongAsPdf() {
    SongMenuHost& host = m_menus.host();
    if (host.shownSong().title.isEmpty()) {
        return;
    }
    // An absent PDF carries no reason, so it is reported as an empty export.
    const std::optional<QByteArray> pdf = host.songAsPdf();
    if (!pdf) {
        showFailure(foundation::makeError(QStringLiteral("song.export.empty")));
        return;
    }
    shareBytes(QStringLiteral(".pdf"), *pdf);
}

void SongExports::shareSongAsMusicXml() {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    // The transposition is looked up by title and playlist together, so the exported key follows
    // the list the song is shown from.
    const int difference = musicXmlKeyDifference(
        song.integerValueOfKeySignature(),
        m_menus.services().book.transposition(song.title, host.playlistName()));
    ::library::musicxml::ExportOptions options;
    options.softwareVersion = QCoreApplication::applicationVersion();
    shareBytes(QStringLiteral(".xml"),
               ::library::musicxml::xmlDataFromSong(song, difference, options));
}

void SongExports::shareAudioAsWav() {
    startAudioExport(false);
}

void SongExports::shareAudioAsAac() {
    startAudioExport(true);
}

void SongExports::startAudioExport(bool toAac) {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    // The band stops before the player is prepared and before the old files are removed.
    Q_EMIT m_menus.stopRequested();
    if (host.instantiatePlayer() == nullptr) {
        showFailure(foundation::makeError(QStringLiteral("song.export.no_player")));
        return;
    }
    // The files an earlier export of this title left: a render that fails must not
    // leave one of them to be taken for its result.
    const QString wav = audio::exportWavPath(
        m_menus.services().temporaryFolder, model::safeFilename(song.titleWithArticleInTheFront()));
    QDir().mkpath(m_menus.services().temporaryFolder);
    // Both files go whichever format was asked for, so a WAV export also removes an earlier AAC
    // file of the title. A file that cannot be removed ends the export before any render.
    for (const QString& stale : {wav, audio::m4aPathFor(wav)}) {
        if (!QFileInfo::exists(stale)) {
            continue;
        }
        if (const foundation::Status removed = foundation::removeFileDurably(stale);
            !removed.ok()) {
            showFailure(removed.error());
            return;
        }
    }
    // The render runs as a later step, after this call has returned. The player is asked for again
    // instead of being captured, as the one found above may be gone by then.
    m_menus.services().scheduler.after(0, &m_menus, [this, toAac] {
        ::player::Player* player = m_menus.host().player();
        if (player == nullptr) {
            return;
        }
        if (toAac) {
            player->exportToAac();
        } else {
            player->exportToWav();
        }
    });
}

void SongExports::shareAudioAsMidi() {
    SongMenuHost& host = m_menus.host();
    if (host.shownSong().title.isEmpty()) {
        return;
    }
    ::player::Player* player = host.instantiatePlayer();
    if (player == nullptr) {
        showFailure(foundation::makeError(QStringLiteral("song.export.no_player")));
        return;
    }
    // The bytes come back from this call itself, so MIDI needs neither the export screen nor a
    // queued step and is shared like the documents.
    const std::optional<QByteArray> midi = player->midiFileForSharing();
    if (!midi) {
        // The generator has said why; nothing is shared.
        player->stop();
        return;
    }
    shareBytes(QStringLiteral(".mid"), *midi);
}

void SongExports::showRecordingDialog() {
    SongMenuHost& host = m_menus.host();
    if (host.shownSong().title.isEmpty()) {
        return;
    }
    Q_EMIT m_menus.stopRequested();
    // A dialog still held from an earlier call is closed before another one is built.
    if (m_recordingDialog) {
        m_recordingDialog->close();
    }
    ::player::Player* player = host.instantiatePlayer();
    if (player == nullptr) {
        showFailure(foundation::makeError(QStringLiteral("song.export.no_player")));
        return;
    }
    auto* dialog = new ui::player::RecordingDialog(*player, m_menus.services().defaults,
                                                   m_menus.services().scheduler, host.menuParent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The answer comes through this signal, not from open(), so it is connected before the dialog
    // is shown. Closing without choosing to record does nothing more.
    QObject::connect(dialog, &ui::player::RecordingDialog::closed, &m_menus, [this](bool record) {
        if (record) {
            startRecording();
        }
    });
    m_recordingDialog = dialog;
    dialog->open();
}

void SongExports::startRecording() {
    foundation::Defaults& defaults = m_menus.services().defaults;
    const QString countIn = foundation::settings::kCountInBars.name();
    // Only "off" is replaced: 3 becomes 2 and other values stay. The change is made in the stored
    // settings, so it outlasts this recording.
    if (defaults.integerForKey(countIn) == kCountInOff) {
        defaults.setInteger(countIn, kCountInAutomatic);
        (void)defaults.synchronize();
    }
    SongMenuHost& host = m_menus.host();
    ::player::Player* player = host.instantiatePlayer();
    if (player == nullptr) {
        return;
    }
    // Set before play is asked for, so that the playback which follows starts as a recording.
    player->playback().setIsRecording(true);
    Q_EMIT m_menus.playRequested(PlayRequest::transport());
}

void SongExports::presentExportScreen() {
    platform::ProgressOverlay& overlay = platform::ProgressOverlay::of(m_menus.host().menuParent());
    overlay.showProgress(0);
    // The export's screen can be left at any time; the player stops at its next poll.
    overlay.setCancelButton(foundation::tr(QStringLiteral("__CANCEL__")));
    // Drops the connection of an earlier export; otherwise one press of the button would call
    // cancelExport once for each time the screen was presented.
    QObject::disconnect(m_cancelConnection);
    m_cancelConnection =
        QObject::connect(&overlay, &platform::ProgressOverlay::cancelRequested, &m_menus, [this] {
            // Looked up when the button is pressed, so a player that has gone by then is simply
            // skipped.
            if (::player::Player* player = m_menus.host().player()) {
                player->cancelExport();
            }
        });
}

void SongExports::updateExportScreen(const ::player::ExportScreenState& state) {
    // The three texts are filled in by a single arg call, so a title that contains something like
    // "%2" is shown as written and not taken for a placeholder.
    platform::ProgressOverlay::of(m_menus.host().menuParent())
        .showProgress(state.progress,
                      QStringLiteral("%1\n%2\n%3").arg(state.title, state.action, state.time));
}

void SongExports::dismissExportScreen() {
    // Disconnected before the overlay is dismissed, so nothing it emits while closing can reach
    // cancelExport.
    QObject::disconnect(m_cancelConnection);
    platform::ProgressOverlay::of(m_menus.host().menuParent()).dismiss();
}

void SongExports::shareAudioFileAtPath(const QString& path) {
    // A bad file is reported at once; a good one is shared in a later step, after the caller has
    // returned.
    if (const foundation::Status checked = checkExportFile(path); !checked.ok()) {
        showFailure(checked.error());
        return;
    }
    m_menus.services().scheduler.after(0, &m_menus, [this, path] {
        // Checked again: the file may have gone in the meantime.
        if (const foundation::Status checked = checkExportFile(path); !checked.ok()) {
            showFailure(checked.error());
            return;
        }
        m_menus.presentShareDialog(path);
    });
}

// The log takes the untranslated key and the detail, while the user sees the translated reason,
// with the detail on a second line when there is one.
void SongExports::showFailure(const foundation::Error& error) {
    log(QStringLiteral("%1 %2").arg(error.key, error.detail));
    const QString reason = tr(error.key);
    platform::showMessage(
        m_menus.host().menuParent(), tr(QStringLiteral("song.export.failed")),
        error.detail.isEmpty() ? reason : QStringLiteral("%1\n%2").arg(reason, error.detail));
}

}  // namespace ui::song
