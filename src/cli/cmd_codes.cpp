/*
 * Runs the codes command, which checks its arguments, finds the song in the library, builds a
 * generator through a CodePass and writes one JSON object. Argument errors return before the
 * library is opened, so they are reported even when no library is usable. The stored diagram
 * choice goes to the generator before any codes are generated.
 */
#include "chords/stored_diagram_choice.h"
#include "cli/cli.h"
#include "cli/library_access.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "library/song_book.h"
#include "styles/code_pass.h"
#include "styles/style_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// Accepts a style's display name or its class name and returns the display name. Layer-only
// records are skipped, and a name that matches nothing comes back unchanged.
QString styleDisplayName(const QString& name) {
    for (const auto& record : styles::styleRecords()) {
        if (!record.layerOnly && (record.displayName() == name || record.className == name))
            return record.displayName();
    }
    return name;
}

}  // namespace

// Prints {"codes": [...], "printedBarNumbers": [...]}: the chart's chord-diagram codes
// in chart order and, for every bar counter of the diagrams' bar list, its printed bar
// number (the counter of the first bar at the same place of the chart).
int runCodes(Context& context) {
    QStringList args = context.args;
    bool ok = true;
    const auto mode = takeOption(args, QStringLiteral("--mode"), ok);
    const auto style = takeOption(args, QStringLiteral("--style"), ok);
    // With the options taken out, exactly one argument must be left, the title. A leading dash
    // there means an unknown option. --mode is required, while --style falls back to
    // kCodePassStyle.
    if (!ok || !mode || args.size() != 1 || args.first().startsWith(u'-'))
        return usageError(commandNamed("codes"), context);
    const int font = mode->toInt(&ok);
    // Text that is no number clears ok; of the numbers, only 2, 3 and 7 pass, so 4 is a usage
    // error.
    if (!ok || (font != 2 && font != 3 && font != 7))
        return usageError(commandNamed("codes"), context);
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    const auto song = book.song(args.first());
    if (!song) {
        return failure(context, QStringLiteral("CLI_SONG_NOT_FOUND"),
                       QStringLiteral("no song titled \"%1\" in the library").arg(args.first()));
    }
    const bool twoHands = foundation::Defaults::standardDefaults().boolForKey(
        foundation::settings::kPlayerPianoChordsTwoHands.name());
    styles::CodePass pass(
        *song, styleDisplayName(style.value_or(QString::fromLatin1(styles::kCodePassStyle))),
        twoHands, 0);
    engine::MidiGenerator& generator = pass.generator();
    generator.setStoredDiagramChoice(chords::storedDiagramChoice(book));

    QJsonArray codes;
    for (const QString& code : generator.generateChordCodesForFont(font))
        codes.append(code);
    QJsonArray printed;
    // The array index is the bar counter itself, so entry 0 belongs to counter 0 and no counter
    // may be skipped.
    for (qsizetype counter = 0; counter < generator.wholeSongBarsArray().size(); ++counter)
        printed.append(generator.primitiveMeasureNumberForBarCounter(static_cast<int>(counter)));
    const QJsonObject result{{QStringLiteral("codes"), codes},
                             {QStringLiteral("printedBarNumbers"), printed}};
    context.out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    return kExitOk;
}

}  // namespace cli
