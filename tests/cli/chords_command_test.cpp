/*
 * Runs the "chords" command in-process and compares its exit status and output with the expected
 * choices. Every test goes through run(), except the last, which calls the lookup functions
 * directly and covers all roots and chart qualities in the four embedded tables.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QTextStream>

#include "chords/chord_diagram_setup.h"
#include "chords/chord_diagram_tables.h"
#include "cli/cli.h"
#include "model/catalogues.h"

namespace {

struct CommandRun {
    int status;
    QStringList lines;
    QString err;
};

// Puts "chords" in front of the arguments, so tests write only what follows the command.
CommandRun run(const QStringList& args) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = cli::runCommandLine(QStringList{"chords"} + args, outStream, errStream);
    // The streams buffer what is written, so both must be flushed before the strings are read.
    outStream.flush();
    errStream.flush();
    // Skipping empty parts drops the piece after the final newline, so lines.size() counts printed
    // choices.
    return {status, out.split('\n', Qt::SkipEmptyParts), err};
}

}  // namespace

TEST(ChordsCommand, PrintsTheChoicesOfEachInstrument) {
    const CommandRun guitar = run({"C"});
    ASSERT_EQ(guitar.status, cli::kExitOk);
    EXPECT_EQ(guitar.lines.value(0), QString("0=x32010"));
    EXPECT_EQ(run({"C", "--ukulele"}).lines.value(0), QString("0=0003"));
    // Piano lists come in stored-choice order: by top key.
    EXPECT_EQ(run({"--piano", "C"}).lines, (QStringList{"18-22-28", "22-28-32", "28-32-36"}));
    // The first number is the lowest key. 4 is an E, so the bass leads the voicing.
    EXPECT_EQ(run({"C/E", "--piano-two-hands"}).lines.value(0).section('-', 0, 0), QString("4"));
    // Enharmonic roots share one diagram list.
    EXPECT_EQ(run({"C#-7"}).lines, run({"Db-7"}).lines);
    // Tensions in a parenthesis are the chart's quality, whatever stands between them.
    for (const char* spelled : {"C7(b9,#11)", "C7(b9, #11)", "C7(b9 #11)", "C7(#11,b9)"}) {
        SCOPED_TRACE(spelled);
        EXPECT_EQ(run({spelled}).lines, run({"C7b9#11"}).lines);
        EXPECT_EQ(run({spelled, "--piano"}).lines, run({"C7b9#11", "--piano"}).lines);
    }
}

TEST(ChordsCommand, FailuresAndUsage) {
    const CommandRun bad = run({"Hq"});
    EXPECT_EQ(bad.status, cli::kExitFailed);
    EXPECT_TRUE(bad.err.startsWith("CHORDS_NOT_A_CHORD: ")) << bad.err.toStdString();
    // "n" fails like an unreadable chord and not like wrong usage; a missing chord, a second one
    // or an unknown option below are usage errors.
    EXPECT_EQ(run({"n"}).status, cli::kExitFailed);
    EXPECT_EQ(run({}).status, cli::kExitUsage);
    EXPECT_EQ(run({"C", "D"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"C", "--banjo"}).status, cli::kExitUsage);
}

// Every chord the browsers offer finds diagrams through the chart's own spelling rules.
TEST(ChordDiagramTables, EveryRootAndQualityHasDiagrams) {
    const QStringList roots{"C",  "C#", "Db", "D",  "D#", "Eb", "E",  "F", "F#",
                            "Gb", "G",  "G#", "Ab", "A",  "A#", "Bb", "B"};
    const chords::DiagramSpelling spelling = chords::DiagramSpelling::chart();
    // The empty quality stands for the major triad, which the catalogue doesn't list, so 61
    // qualities become 62. With 17 roots that makes 1054 chords.
    const QStringList qualities = QStringList{""} + model::chordQualitiesArray();
    // Pins the size, so a catalogue that loses entries fails here and doesn't just shorten the
    // loop.
    ASSERT_EQ(qualities.size(), 62);
    for (const QString& root : roots) {
        for (const QString& quality : qualities) {
            model::Chord chord;
            chord.root = root;
            chord.quality = quality;
            SCOPED_TRACE((root + quality).toStdString());
            EXPECT_FALSE(
                chords::frettedChoices(chords::ChordDiagramTables::guitarChords(), chord, spelling)
                    .value_or(QStringList())
                    .isEmpty());
            EXPECT_FALSE(
                chords::frettedChoices(chords::ChordDiagramTables::ukuleleChords(), chord, spelling)
                    .value_or(QStringList())
                    .isEmpty());
            EXPECT_FALSE(chords::pianoChoices(chords::ChordDiagramTables::pianoOneHandChords(),
                                              chord, false, spelling)
                             .isEmpty());
            // The flag must match the table: with two hands the lookup keeps the bass.
            EXPECT_FALSE(chords::pianoChoices(chords::ChordDiagramTables::pianoTwoHandsChords(),
                                              chord, true, spelling)
                             .isEmpty());
        }
    }
}
