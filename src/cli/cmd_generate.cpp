#include "cli/cli.h"
#include "cli/library_access.h"
#include "cli/output_file.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "styles/style_catalog.h"

#include <QCoreApplication>
#include <QFile>

#include <optional>

namespace cli {

namespace {

// Collects the generator's messages for the command's error line.
class MessageSink final : public model::ErrorSink {
public:
    void displayErrorMessage(const QString& text) override { messages.append(text); }
    QStringList messages;
};

// "--style" takes a display name ("Jazz-Medium Swing") or a class name.
QString styleDisplayName(const QString& name) {
    for (const auto& record : styles::styleRecords()) {
        if (record.layerOnly)
            continue;
        if (record.displayName() == name || record.className == name)
            return record.displayName();
    }
    return name;
}

struct Options {
    QString chart, title, key = QStringLiteral("C"), style = QStringLiteral("Jazz-Medium Swing");
    QString output;
    int tempo = 0, choruses = 1, keyDiff = 0, fromBar = 0, loopStart = 0, loopEnd = 0;
    int practiceTempo = 0, practiceKeys = 0, countIn = -1;
    // Fixes the generator's choices, so that tests get the same bytes every run.
    std::optional<quint32> seed;
};

bool readNumber(const QStringList& args, qsizetype& i, int& out, int low, int high) {
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    out = args[++i].toInt(&ok);
    return ok && out >= low && out <= high;
}

bool readSeed(const QStringList& args, qsizetype& i, std::optional<quint32>& out) {
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    const uint value = args[++i].toUInt(&ok);
    if (ok)
        out = value;
    return ok;
}

bool parseOptions(const QStringList& args, Options& o) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto text = [&](QString& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        bool ok = true;
        if (a == u"--chart")
            ok = text(o.chart);
        else if (a == u"--title")
            ok = text(o.title);
        else if (a == u"--key")
            ok = text(o.key);
        else if (a == u"--style")
            ok = text(o.style);
        else if (a == u"-o")
            ok = text(o.output);
        else if (a == u"--tempo")
            ok = readNumber(args, i, o.tempo, 1, 999);
        else if (a == u"--choruses")
            ok = readNumber(args, i, o.choruses, 1, 99);
        else if (a == u"--key-diff")
            ok = readNumber(args, i, o.keyDiff, 0, 12);
        else if (a == u"--from-bar")
            ok = readNumber(args, i, o.fromBar, 0, 100000);
        else if (a == u"--loop")
            ok = readNumber(args, i, o.loopStart, 1, 100000) &&
                 readNumber(args, i, o.loopEnd, o.loopStart, 100000);
        else if (a == u"--practice-tempo")
            ok = readNumber(args, i, o.practiceTempo, 0, 100);
        else if (a == u"--practice-keys")
            ok = readNumber(args, i, o.practiceKeys, 0, 11);
        else if (a == u"--count-in")
            ok = readNumber(args, i, o.countIn, 0, 3);
        else if (a == u"--seed")
            ok = readSeed(args, i, o.seed);
        else if (!a.startsWith(u'-') && o.title.isEmpty())
            o.title = a;
        else
            ok = false;
        if (!ok)
            return false;
    }
    return !o.output.isEmpty() && (!o.chart.isEmpty() || !o.title.isEmpty());
}

}  // namespace

int runGenerate(Context& context) {
    const Command& self = commandNamed("generate");
    Options o;
    if (!parseOptions(context.args, o))
        return usageError(self, context);
    model::Song song;
    std::unique_ptr<QCoreApplication> app;  // `zorvi` starts this command without one
    if (o.chart.isEmpty()) {
        app = ensureApplication();
        const auto stored = openLibrary().song(o.title);
        if (!stored) {
            return failure(context, QStringLiteral("CLI_SONG_NOT_FOUND"),
                           QStringLiteral("no song titled \"%1\" in the library").arg(o.title));
        }
        song = *stored;
    } else {
        song.title = o.title.isEmpty() ? QStringLiteral("Untitled") : o.title;
        song.keySignature = o.key;
        song.chordProgression = o.chart;
    }

    engine::MemorySettingsStore settings;
    if (o.countIn >= 0)
        settings.setValue("COUNT_IN_BARS", o.countIn);
    MessageSink sink;
    engine::MidiGenerator generator(styles::builtinStyles(), settings, &sink);
    const QString style = styleDisplayName(o.style);
    const auto* record = styles::findStyleRecord(model::styleAsClassName(style));
    generator.setSong(song);
    generator.setStyle(style);
    generator.setTempo(o.tempo > 0 ? o.tempo : (record ? record->defaultTempo : 100));
    generator.setChoruses(o.choruses);
    generator.setKeySignatureDiff(o.keyDiff);
    generator.setStartingMeasureNumber(o.fromBar);
    if (o.loopStart > 0) {
        generator.setLoopStartMeasureNumber(o.loopStart);
        generator.setLoopEndMeasureNumber(o.loopEnd);
        generator.setLoopTimes(o.choruses);
    }
    generator.setPracticeTempo(o.practiceTempo);
    generator.setPracticeKeys(o.practiceKeys);
    if (o.seed)
        generator.setRandomSeed(*o.seed);
    const auto file = generator.generateMidiData();
    if (!file) {
        const auto& error = generator.lastError();
        return failure(context, error ? error->key : QStringLiteral("PLAYER_GENERATION_FAILED"),
                       error ? error->detail : sink.messages.join(QLatin1Char(' ')));
    }
    return writeOutputFile(context, QStringLiteral("CLI_CANNOT_WRITE"), o.output, *file);
}

}  // namespace cli
