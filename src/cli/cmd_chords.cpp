/*
 * Lists the diagram choices of a single chord typed on the command line. runChords reads the
 * instrument and the chord text, parseChord passes the text through the chart parser so that it is
 * read as in a song, and choicesFor looks the result up in the instrument's table. A text that
 * gives no chord and a chord without diagrams fail under different keys, and choices are printed
 * only once both checks have passed.
 */
#include "cli/cli.h"

#include "chords/chord_diagram.h"
#include "chords/chord_diagram_setup.h"
#include "chords/chord_diagram_tables.h"
#include "foundation/localization.h"
#include "model/chart_parser.h"

namespace cli {

namespace {

// Selects both the table and the way choicesFor reads it.
enum class Instrument { Guitar, Ukulele, Piano, PianoTwoHands };

// The chord as the chart grammar reads it: the first chord of a one-chord chart.
std::optional<model::Chord> parseChord(const QString& text) {
    model::Song song;
    // The text becomes a small chart with an opening bracket, a 4/4 meter and a final bar line:
    // "C7" is parsed as "[T44C7 Z".
    song.chordProgression = QStringLiteral("[T44") + text + QStringLiteral(" Z");
    model::ParseOptions options;
    options.forChordDiagrams = true;
    const auto parse = model::createChorusArray(song, options);
    // The tests run left to right, so first() is not reached on a failed parse, a chart without
    // bars or a bar without chords.
    if (!parse || parse->bars.isEmpty() || parse->bars.first().chords.isEmpty()) {
        return std::nullopt;
    }
    return parse->bars.first().chords.first();
}

QStringList choicesFor(const model::Chord& chord, Instrument instrument) {
    const chords::DiagramSpelling spelling = chords::DiagramSpelling::chart();
    switch (instrument) {
        case Instrument::Guitar:
        case Instrument::Ukulele: {
            // The "**" quality is cleared on a copy, and only for the fretted tables; the piano
            // lookups receive the chord unchanged.
            model::Chord plain = chord;
            if (plain.quality == QLatin1String("**")) {
                plain.quality.clear();
            }
            const auto& table = instrument == Instrument::Guitar
                                    ? chords::ChordDiagramTables::guitarChords()
                                    : chords::ChordDiagramTables::ukuleleChords();
            // No entry and an empty entry both become an empty list, which runChords reports as no
            // diagram.
            return chords::frettedChoices(table, plain, spelling).value_or(QStringList());
        }
        case Instrument::Piano:
            // The flag must agree with the table: false with the one-hand table here, true with
            // the two-hands table below.
            return chords::sortPianoChoices(chords::pianoChoices(
                chords::ChordDiagramTables::pianoOneHandChords(), chord, false, spelling));
        case Instrument::PianoTwoHands:
            return chords::sortPianoChoices(chords::pianoChoices(
                chords::ChordDiagramTables::pianoTwoHandsChords(), chord, true, spelling));
    }
    return {};
}

}  // namespace

// zorvi chords CHORD [--guitar|--ukulele|--piano|--piano-two-hands]: the chord's
// diagram choices, one a line, in the order the stored choice numbers count them
// (guitar and ukulele: table order; piano: by top key).
int runChords(Context& context) {
    Instrument instrument = Instrument::Guitar;
    QString chordText;
    // Flags and chord may come in any order, and the last instrument flag wins: "--guitar --piano"
    // lists piano choices.
    for (const QString& arg : context.args) {
        if (arg == QLatin1String("--guitar")) {
            instrument = Instrument::Guitar;
        } else if (arg == QLatin1String("--ukulele")) {
            instrument = Instrument::Ukulele;
        } else if (arg == QLatin1String("--piano")) {
            instrument = Instrument::Piano;
        } else if (arg == QLatin1String("--piano-two-hands")) {
            instrument = Instrument::PianoTwoHands;
        } else if (arg.startsWith(QLatin1String("--")) || !chordText.isEmpty()) {
            // Reached by an unknown "--" word or by a second chord word, so a chord text
            // containing blanks has to arrive as one argument.
            return usageError(commandNamed("chords"), context);
        } else {
            chordText = arg;
        }
    }
    if (chordText.isEmpty()) {
        return usageError(commandNamed("chords"), context);
    }
    const std::optional<model::Chord> chord = parseChord(chordText);
    if (!chord) {
        return failure(context, QStringLiteral("CHORDS_NOT_A_CHORD"),
                       foundation::tr(QStringLiteral("CHORDS_NOT_A_CHORD")));
    }
    const QStringList choices = choicesFor(*chord, instrument);
    if (choices.isEmpty()) {
        return failure(context, QStringLiteral("CHORDS_NO_DIAGRAM"),
                       foundation::tr(QStringLiteral("CHORDS_NO_DIAGRAM")));
    }
    // The line number less one is the choice's index in the list.
    for (const QString& choice : choices) {
        context.out << choice << '\n';
    }
    return kExitOk;
}

}  // namespace cli
