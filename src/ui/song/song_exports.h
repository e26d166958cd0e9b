#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "foundation/result.h"
#include "player/player_display.h"

class QDialog;

namespace model {
struct Song;
}

namespace ui::song {

class SongMenus;
class SongView;

// The chart of `view` as a one-page PDF, as the chart page exports it: the view in
// print mode laid out at four points a design unit (1280 points wide, four times the
// chart's height tall), drawn whole; the view gets its size and mode back afterwards.
// None for a view without a chart or a drawing that fails.
std::optional<QByteArray> songViewAsPdf(SongView& view);

// The exports of the shown song: each is written into the temporary folder under the
// song's title (article in front, made file-safe) through the durable writer, checked
// (the writer's result, the size on disk), and only then handed to the share dialog.
// A failed export shows its error and shares nothing; an audio export first removes
// the file an earlier one left, so a failed render can never share a stale take.
class SongExports {
public:
    explicit SongExports(SongMenus& menus) : m_menus(menus) {}

    void shareSongAsHtml();
    void shareSongAsPdf();
    void shareSongAsMusicXml();
    void shareAudioAsWav();
    void shareAudioAsAac();
    void shareAudioAsMidi();
    // Stops the band and opens the recording dialog; a finished take is shared.
    void showRecordingDialog();

    // The base name of the export files of `song` ("Take 5: A/B" -> "Take 5_ A_B").
    static QString baseName(const model::Song& song);
    // The semitones the MusicXML is moved by: from the song's key (0..11) to the stored
    // target key; none stored or number notation (12) moves nothing.
    static int musicXmlKeyDifference(int songKey, std::optional<int> storedKey);

    // Writes `bytes` as the file `fileName` of the temporary folder and checks it: the
    // file's path, or why it could not be written (nothing is written for no bytes).
    foundation::Result<QString> writeExport(const QString& fileName, const QByteArray& bytes) const;
    // Checks a file another part wrote (an audio export): there and not empty.
    static foundation::Status checkExportFile(const QString& path);

    // The player's display calls of an audio export and a recording.
    void presentExportScreen();
    void updateExportScreen(const ::player::ExportScreenState& state);
    void dismissExportScreen();
    void shareAudioFileAtPath(const QString& path);
    // Logs a failed export and shows it in an alert.
    void showFailure(const foundation::Error& error);

    // The recording dialog while it is open (null otherwise).
    QDialog* recordingDialog() const { return m_recordingDialog; }

private:
    // Writes and shares one chart export, or reports why it could not be written.
    void shareBytes(const QString& suffix, const foundation::Result<QByteArray>& bytes);
    void startAudioExport(bool toAac);
    void startRecording();

    SongMenus& m_menus;
    QPointer<QDialog> m_recordingDialog;
    QMetaObject::Connection m_cancelConnection;  // the export screen's Cancel
};

}  // namespace ui::song
