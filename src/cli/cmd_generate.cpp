#include "cli/cli.h"
#include "cli/generation_options.h"
#include "cli/generator_messages.h"
#include "cli/library_access.h"
#include "cli/output_file.h"
#include "engine/generation_ranges.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "engine/shared_midi_file.h"
#include "library/library_keys.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "model/style_resolution.h"
#include "model/text_helpers.h"
#include "styles/style_catalog.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <optional>

namespace cli {

namespace {

struct Options {
    QString chart, title, key = QStringLiteral("C");
    QString output;
    GenerationOptions shared;
    int fromBar = 0, loopStart = 0, loopEnd = 0;
    // Fixes the generator's choices, so that tests get the same bytes every run.
    std::optional<quint32> seed;
};

// Reads the command line; false with `error` set (or empty for a missing part).
bool parseOptions(const QStringList& args, Options& o, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        switch (readGenerationOption(args, i, o.shared, error)) {
            case OptionRead::Taken:
                continue;
            case OptionRead::Refused:
                return false;
            case OptionRead::NotShared:
                break;
        }
        auto text = [&](QString& out) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](int& out, int low) {
            const auto value = readNumberOption(args, i, "bar", low, 100000, error);
            out = value.value_or(0);
            return value.has_value();
        };
        bool ok = true;
        if (a == u"--chart")
            ok = text(o.chart);
        else if (a == u"--title")
            ok = text(o.title);
        else if (a == u"--key")
            ok = text(o.key);
        else if (a == u"-o")
            ok = text(o.output);
        else if (a == u"--from-bar")
            ok = number(o.fromBar, 0);
        else if (a == u"--loop")
            ok = number(o.loopStart, 1) && number(o.loopEnd, o.loopStart);
        else if (a == u"--seed")
            ok = readSeedOption(args, i, o.seed, error);
        else if (!a.startsWith(u'-') && o.title.isEmpty())
            o.title = a;
        else {
            error = a.startsWith(u'-') ? QStringLiteral("unknown option %1").arg(a)
                                       : QStringLiteral("unexpected word \"%1\"").arg(a);
            ok = false;
        }
        if (!ok)
            return false;
    }
    return !o.output.isEmpty() && (!o.chart.isEmpty() || !o.title.isEmpty());
}

}  // namespace

int runGenerate(Context& context) {
    const Command& self = commandNamed("generate");
    Options o;
    if (QString error; !parseOptions(context.args, o, error))
        return usageError(self, context, error);
    model::Song song;
    // A library song plays as it does in the window and in `export --format midi`: in its
    // style (the stored choice, else the one its style text names), at its stored tempo
    // (else the style's own), its stored chorus count and key. A chart given here has
    // none of these: Medium Swing at the style's tempo, one chorus, as written.
    std::optional<QString> storedStyle;
    std::optional<int> storedTempo, storedChoruses, storedKeyDiff;
    std::unique_ptr<QCoreApplication> app;  // `zorvi` starts this command without one
    if (o.chart.isEmpty()) {
        app = ensureApplication();
        library::SongBook* const opened = usableLibrary(context);
        if (!opened) {
            return kExitFailed;
        }
        const auto stored = opened->song(o.title);
        if (!stored) {
            return failure(context, QStringLiteral("CLI_SONG_NOT_FOUND"),
                           QStringLiteral("no song titled \"%1\" in the library").arg(o.title));
        }
        song = *stored;
        const auto number = [&](QLatin1StringView key) -> std::optional<int> {
            bool ok = false;
            const int value =
                opened->playerSetting(QString(key), song.title, {}).value_or(QString()).toInt(&ok);
            return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
        };
        storedStyle = opened->playerSetting(QString(library::keys::kPlayerStyle), song.title, {});
        storedTempo = number(library::keys::kPlayerTempo);
        storedChoruses = number(library::keys::kPlayerChoruses);
        if (const auto chosen = opened->transposition(song.title, QString());
            chosen && *chosen < 12)
            storedKeyDiff = ((*chosen - song.integerValueOfKeySignature()) % 12 + 12) % 12;
    } else {
        song.title = o.title.isEmpty() ? QStringLiteral("Untitled") : o.title;
        song.keySignature = o.key;
        song.chordProgression = o.chart;
    }

    engine::MemorySettingsStore settings;
    GeneratorMessages messages;
    engine::MidiGenerator generator(styles::builtinStyles(), settings, &messages);
    messages.follow(generator);
    engine::GenerationRequest request;
    request.song = song;
    request.style = o.shared.style.value_or(
        o.chart.isEmpty() ? model::resolveStyle(storedStyle, song.style, model::stylesCatalogue())
                          : QStringLiteral("Jazz-Medium Swing"));
    const auto* record = styles::findStyleRecord(model::styleAsClassName(request.style));
    request.tempo = o.shared.tempo.value_or(
        std::clamp(storedTempo.value_or(record ? record->defaultTempo : 100),
                   engine::kTempoRange.low, engine::kTempoRange.high));
    request.choruses = o.shared.choruses.value_or(std::clamp(
        storedChoruses.value_or(1), engine::kChorusesRange.low, engine::kChorusesRange.high));
    request.keySignatureDiff = o.shared.keyDiff.value_or(storedKeyDiff.value_or(0));
    request.startingBar = o.fromBar;
    if (o.loopStart > 0)
        request.loop = {o.loopStart, o.loopEnd, request.choruses};
    request.practiceTempo = o.shared.practiceTempo.value_or(0);
    request.practiceKeys = o.shared.practiceKeys.value_or(0);
    request.countInBars = o.shared.countInCode;
    request.seed = o.seed;
    const engine::Performance performance = generator.perform(request);
    if (!performance.ok()) {
        const auto& error = performance.error;
        return failure(context, error ? error->key : QStringLiteral("PLAYER_GENERATION_FAILED"),
                       error ? error->detail : messages.joined());
    }
    // What the window shows in an alert as the band plays on (a chord it does not know).
    messages.warn(context);
    // A file for other programs: its meters on the bar lines, as every shared file has them.
    const auto file = engine::midiFileWithBarLineMeters(performance);
    if (!file)
        return failure(context, file.error().key, file.error().detail);
    return writeOutputFile(context, QStringLiteral("CLI_CANNOT_WRITE"), o.output, *file);
}

}  // namespace cli
