/*
 * Exports a library song's accompaniment as MIDI, WAV or AAC by running a player session without a
 * sound device. MIDI comes back from the player directly as bytes and is written at once. The
 * audio formats run as a background export whose outcome arrives through a display object, so that
 * path turns an event loop until a file or a failure appears. The finished temporary file is then
 * copied to the requested output and removed.
 */
#include "cli/export_audio.h"

#include "audio/audio_kit.h"
#include "cli/export_formats.h"
#include "cli/output_file.h"
#include "cli/player_session.h"
#include "foundation/defaults.h"
#include "model/song.h"
#include "player/player.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace cli {
namespace {

// The share sheet of a terminal: the finished file goes to the output path.
struct ExportDisplay final : player::PlayerDisplay {
    QString shared;
    std::optional<foundation::Error> failure;
    void shareAudioFileAtPath(const QString& path) override { shared = path; }
    void showFailure(const foundation::Error& error) override { failure = error; }
};

audio::AudioKitOptions fileOnlyKit() {
    audio::AudioKitOptions options;
    options.useDevice = false;  // the export renders into its file only
    // Settings are looked up each time the kit asks. The lambda captures nothing, so it does not
    // depend on this function's locals after the options are returned.
    options.setting = [](const QString& key) {
        return foundation::Defaults::standardDefaults().stringForKey(key);
    };
    return options;
}

int writeOutput(Context& context, const QString& output, const QByteArray& bytes) {
    return writeOutputFile(context, QStringLiteral("CLI_CANNOT_WRITE"), output, bytes);
}

// Copies the controller's finished file to the output and removes the temporary
// copies of this run.
int deliver(Context& context, const QString& shared, const QString& output, bool aac) {
    const int status = copyOutputFile(context, QStringLiteral("CLI_CANNOT_WRITE"), shared, output);
    QFile::remove(shared);
    if (aac)
        QFile::remove(shared.left(shared.size() - 4) + QStringLiteral(".wav"));
    return status;
}

int exportAudio(Context& context, bool aac) {
    PlayerOptions options;
    if (QString error; !parsePlayerOptions(context.args, false, true, options, error))
        return usageError(commandNamed("export"), context, error);
    // The application object must exist before the event loop below runs and has to outlive it,
    // hence the named local.
    const auto app = ensureApplication();
    const auto song = librarySong(context, options.title);
    if (!song)
        return kExitFailed;
    // Kit and display are declared before the session that is given them, so they are destroyed
    // after it.
    audio::AudioKit kit(fileOnlyKit());
    ExportDisplay display;
    PlayerSession session(*song, options, kit, display);
    player::Player& p = session.player();
    if (aac)
        p.exportToAac();
    else
        p.exportToWav();

    QEventLoop loop;
    QTimer tick;
    // Polls every 20 ms for any of three endings: a file, a failure, or an export that stopped
    // without reporting either. Without the last test the loop could turn forever.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!display.shared.isEmpty() || display.failure || !p.isExporting())
            loop.quit();
    });
    tick.start(20);
    // The export may already be over or never have started; entering the loop is then needless and
    // the results are examined directly.
    if (p.isExporting())
        loop.exec();
    if (display.failure)
        return failure(context, display.failure->key, display.failure->detail);
    // No file and no reported failure: the session's generation error is the more exact reason,
    // and the general export message with the title serves when there is none.
    if (display.shared.isEmpty()) {
        const auto error = session.generationError();
        return failure(context, error ? error->first : QStringLiteral("player.error.export_failed"),
                       error ? error->second : options.title);
    }
    session.warn(context);
    return deliver(context, display.shared, options.output, aac);
}

}  // namespace

int runExportMidi(Context& context) {
    PlayerOptions options;
    if (QString error; !parsePlayerOptions(context.args, false, true, options, error))
        return usageError(commandNamed("export"), context, error);
    const auto song = librarySong(context, options.title);
    if (!song)
        return kExitFailed;
    audio::AudioKit kit(fileOnlyKit());
    // The plain display is enough here, because the MIDI bytes are returned by the call and not
    // reported through the display.
    player::PlayerDisplay display;
    PlayerSession session(*song, options, kit, display);
    const auto file = session.player().midiFileForSharing();
    if (!file) {
        const auto error = session.generationError();
        return failure(context, error ? error->first : QStringLiteral("PLAYER_GENERATION_FAILED"),
                       error ? error->second : options.title);
    }
    session.warn(context);
    return writeOutput(context, options.output, *file);
}

int runExportWav(Context& context) {
    return exportAudio(context, false);
}

int runExportM4a(Context& context) {
    return exportAudio(context, true);
}

}  // namespace cli
