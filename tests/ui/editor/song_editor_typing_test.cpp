#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "editor_world.h"
#include "model/chart_lexer.h"
#include "model/chart_parser.h"
#include "ui/editor/editor_helper.h"

namespace ui::editor {
namespace {

using testing::EditorWorld;

TEST(ChordField, ReadsTheTypedChordIntoTheCursorCell) {
    struct Case {
        const char* name;
        QString typed;
        bool useMForMinor;
        QString main;
        QString quality;    // null: no quality field
        QString inversion;  // null: no bass
        bool red;
        QString shown;  // the field once the cell is shown again
    };
    const Case cases[] = {
        {"flat root", "Bb7", false, "Bb", "7", {}, false, "B♭7"},
        {"sharp root", "F#-7", false, "F#", "-7", {}, false, "F♯–7"},
        {"no sharp after B", "B#", false, "B", "*#*", {}, false, "B♯"},
        {"no sharp after E", "E#9", false, "E", "*#9*", {}, false, "E♯9"},
        {"no flat after F", "Fb", false, "F", "*b*", {}, false, "F♭"},
        {"root alone", "G", false, "G", {}, {}, false, "G"},
        {"bass", "C7/G", false, "C", "7", "/G", false, "C7/G"},
        {"bass in lower case", "C7/g", false, "C", "7", "/G", false, "C7/G"},
        {"flat bass", "C7/Bb", false, "C", "7", "/Bb", false, "C7/B♭"},
        {"slash without bass", "C7/", false, "C", "7", {}, true, "C7"},
        {"no flat after a bass F", "C7/Fb", false, "C", "7", {}, true, "C7"},
        {"no note after the slash", "C7/H", false, "C", "7", {}, true, "C7"},
        {"more after the bass", "C7/G9", false, "C", "7", {}, true, "C7"},
        {"minor as m with the setting", "Cm7", true, "C", "-7", {}, false, "Cm7"},
        {"minor as m without the setting", "Cm7", false, "C", "-7", {}, false, "C–7"},
        // What a desktop keyboard types for the chord keyboard's qualities.
        {"typed major seventh", "Fmaj7", true, "F", "^7", {}, false, "F∆7"},
        {"typed major seventh, capital M", "FM7", false, "F", "^7", {}, false, "F∆7"},
        {"typed minor seventh", "Amin7", false, "A", "-7", {}, false, "A–7"},
        {"typed minor major", "Cmmaj7", false, "C", "-^7", {}, false, "C–∆7"},
        {"typed diminished", "Bdim", false, "B", "o", {}, false, "Bo"},
        {"typed diminished seventh", "Bdim7", false, "B", "o7", {}, false, "Bo7"},
        {"typed augmented", "Caug", false, "C", "+", {}, false, "C+"},
        {"typed suspended", "Dsus4", false, "D", "sus", {}, false, "Dsus"},
        {"typed suspended seventh", "D7sus4", false, "D", "7sus", {}, false, "D7sus"},
        // The chart reads "m7b5" as the half-diminished chord (ø7), and the editor alike.
        {"typed half diminished", "Em7b5", false, "E", "h7", {}, false, "Eø7"},
        {"typed minor seventh flat five", "Emin7b5", false, "E", "-7b5", {}, false, "E–7♭5"},
        {"typed Greek delta", "CΔ7", false, "C", "^7", {}, false, "C∆7"},
        {"typed short major", "Cma7", false, "C", "^7", {}, false, "C∆7"},
        {"typed short minor", "Cmi7", false, "C", "-7", {}, false, "C–7"},
        {"typed suspended second", "Csus2", false, "C", "2", {}, false, "C2"},
        {"typed minor major in parentheses", "Cm(maj7)", false, "C", "-^7", {}, false, "C–∆7"},
        {"typed tensions with a comma", "G7(b9,#11)", false, "G", "7b9#11", {}, false, "G7♭9♯11"},
        {"typed tensions with a comma and a blank",
         "G7(b9, #11)",
         false,
         "G",
         "7b9#11",
         {},
         false,
         "G7♭9♯11"},
        {"a word that is no quality stays free",
         "Cmajor",
         false,
         "C",
         "*major*",
         {},
         false,
         "Cmajor"},
        {"dash minor", "C-7", false, "C", "-7", {}, false, "C–7"},
        {"dash minor shown as m", "C-7", true, "C", "-7", {}, false, "Cm7"},
        {"keyboard signs", "C∆7", false, "C", "^7", {}, false, "C∆7"},
        {"en dash", "C–7b5", false, "C", "-7b5", {}, false, "C–7♭5"},
        {"minus sign", "C−7", false, "C", "-7", {}, false, "C–7"},
        {"minor major with a capital M", "CmM7", false, "C", "-^7", {}, false, "C–∆7"},
        {"half diminished", "Cø7", false, "C", "h7", {}, false, "Cø7"},
        {"six nine", "C6/9", false, "C", "69", {}, false, "C69"},
        {"blanks inside a spelling", "C7 b9", false, "C", "7b9", {}, false, "C7♭9"},
        {"refused characters go", "C*=?@7", false, "C", "7", {}, false, "C7"},
        {"invisible root with bass", "W/E", false, "W", {}, "/E", false, "W/E"},
        {"slash mark", "/", false, "p", {}, {}, false, "/"},
        {"one-bar repeat", "%", false, "x", {}, {}, false, "%"},
        {"two-bar repeat", "x", false, "r", {}, {}, false, "x"},
        {"no chord", "n", false, "n", {}, {}, false, "n"},
        {"no root", "H7", false, " ", {}, {}, true, ""},
        {"empty text clears", "", false, " ", {}, {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world("A-7 ", c.useMForMinor);
        world.moveTo(2, 1);
        world.type(c.typed);
        EXPECT_EQ(world.field(2, 1, &chart::EditorCell::main), c.main);
        EXPECT_EQ(world.field(2, 1, &chart::EditorCell::quality), c.quality);
        EXPECT_EQ(world.cell(2, 1).quality.has_value(), !c.quality.isNull());
        EXPECT_EQ(world.field(2, 1, &chart::EditorCell::inversion), c.inversion);
        EXPECT_EQ(world.cell(2, 1).inversion.has_value(), !c.inversion.isNull());
        EXPECT_EQ(world.editor->fields().chordTextRed, c.red);
        // A chord after a chord gets the separator that keeps them apart.
        EXPECT_EQ(world.field(1, 1, &chart::EditorCell::comma), c.main == " " ? "" : ",");
        world.moveTo(2, 1);
        EXPECT_EQ(world.editor->fields().chordText, c.shown);
    }
}

// A typed quality the chart has no quality for is kept as free text, and the field says
// so; a spelling of one of the chart's qualities is that quality, and says nothing.
TEST(ChordField, SaysWhenATypedQualityIsKeptAsFreeText) {
    struct Case {
        const char* typed;
        const char* quality;  // as stored
        const char* named;    // what the note quotes; null for no note
    };
    const Case cases[] = {
        {"C7sus2", "*7sus2*", "7sus2"}, {"Cm(add9)", "*m(add9)*", "m(add9)"},
        {"Cmajor", "*major*", "major"}, {"C7(b9,#11)", "7b9#11", nullptr},
        {"Cmaj7", "^7", nullptr},       {"C", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditorWorld world("A-7 ");
        world.moveTo(2, 1);
        world.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(world.field(2, 1, &chart::EditorCell::quality), c.quality);
        const QString note = world.editor->fields().chordTextNote;
        if (c.named == nullptr) {
            EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        } else {
            EXPECT_TRUE(
                note.contains(QString::fromUtf8("\u201c") + c.named + QString::fromUtf8("\u201d")))
                << note.toStdString();
            EXPECT_TRUE(note.contains(QStringLiteral("not one of the chart's chord qualities")));
        }
    }
    // Typing on takes the note back once the quality is the chart's.
    EditorWorld world("A-7 ");
    world.moveTo(2, 1);
    world.type(QStringLiteral("C7sus"));
    world.type(QStringLiteral("C7sus2"));
    EXPECT_FALSE(world.editor->fields().chordTextNote.isEmpty());
    world.type(QStringLiteral("C7sus"));
    EXPECT_TRUE(world.editor->fields().chordTextNote.isEmpty());
}

// The field reads a typed chord by the chart lexer's rules: what it stores, written into
// the chart and read back, is the chord it stored, and a text the lexer reads no root or
// bass note from is refused (red) the same way.
TEST(ChordField, ReadsTypedChordsByTheChartLexersRules) {
    const QString accepted[] = {"Bb7",   "B#",     "E#9",     "Fb",     "Cb",    "Bbb",
                                "W#7",   "Wb",     "F#-7/C#", "C7/Bb",  "E#/G#", "C/E",
                                "Cmaj7", "C7 b9",  "Gsus",    "C7(b9)", "Cp",    "CY",
                                "D7,x",  "A-7 /G", "W/E",     "C7/g",   "Ab7alt"};
    for (const QString& typed : accepted) {
        SCOPED_TRACE(typed.toStdString());
        EditorWorld world("");
        world.type(typed);
        EXPECT_FALSE(world.editor->fields().chordTextRed);
        const chart::EditorCell stored = world.cell(1, 1);
        model::ChartLexer lexer(
            typed, {.rootAccidentals = model::ChartLexer::Rules::Accidentals::SpelledAndInvisible});
        EXPECT_EQ(chart::fieldText(stored.main), lexer.text(lexer.next().root));
        const chart::EditorCell reread = chart::cellAt(
            EditorHelper::createEditorCellGridForChordProgression(world.chart()).cellGrid, {1, 1});
        EXPECT_EQ(chart::fieldText(reread.main), chart::fieldText(stored.main));
        EXPECT_EQ(chart::fieldText(reread.quality), chart::fieldText(stored.quality));
        EXPECT_EQ(chart::fieldText(reread.inversion), chart::fieldText(stored.inversion));
    }
    struct Refused {
        QString typed;
        QString main;  // what the cell keeps
        QString quality;
    };
    const Refused refused[] = {
        {"H7", " ", ""},                       // no root token
        {"c7", " ", ""},                       // roots are capitals
        {"#C", " ", ""},     {"n7", " ", ""},  // a cell symbol is no chord
        {"C7/", "C", "7"},                     // a slash without a bass
        {"C7/H", "C", "7"},                    // no note letter after it
        {"C7/7", "C", "7"},  {"C7//E", "C", "7"},
        {"C7/Fb", "C", "7"},  // "Fb" is no note: "b" is left over
        {"C7/G9", "C", "7"},  // more after the bass
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.typed.toStdString());
        EditorWorld world("");
        world.type(r.typed);
        EXPECT_TRUE(world.editor->fields().chordTextRed);
        EXPECT_EQ(world.field(1, 1, &chart::EditorCell::main), r.main);
        EXPECT_EQ(world.field(1, 1, &chart::EditorCell::quality), r.quality);
        EXPECT_FALSE(world.cell(1, 1).inversion.has_value());
    }
}

TEST(ChordField, ATypedChordGetsTheSeparatorsItNeeds) {
    struct Case {
        const char* name;
        QString chart;
        int x;
        bool previousComma;
        bool cellComma;
    };
    const Case cases[] = {
        {"between chords", "C7 F7 ", 2, true, true},
        {"between blanks", "C7   F7 ", 3, false, false},
        {"before a mark read from the text", "C7  *A F7 ", 3, false, true},
        {"before a mark the editor wrote", "", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world(c.chart);
        if (c.chart.isEmpty()) {
            world.moveTo(c.x + 1, 1);
            world.editor->symbolButtonPressedWithCode("Q");  // ",Q,"
        }
        world.moveTo(c.x, 1);
        world.type("G7");
        EXPECT_EQ(world.field(c.x - 1, 1, &chart::EditorCell::comma),
                  QString(c.previousComma ? "," : ""));
        EXPECT_EQ(world.field(c.x, 1, &chart::EditorCell::comma), QString(c.cellComma ? "," : ""));
    }
}

TEST(ChordField, SlashMarkMovesTheCursorOn) {
    EditorWorld world("");
    world.type("/");
    EXPECT_EQ(world.editor->cursor(), (chart::EditorCellPosition{2, 1}));
    EXPECT_EQ(world.chart(), "p ");
}

TEST(ChordField, AlternateEntryEditsTheAlternateChord) {
    EditorWorld world("C7 F7 ");
    world.editor->setAlternateChords(true);
    world.moveTo(1, 1);
    world.type("Bb7/D");
    EXPECT_EQ(world.chart(), "C7(Bb7/D) F7 ");
    world.moveTo(1, 1);
    EXPECT_EQ(world.editor->fields().chordText, "B♭7/D");
    // Symbols have no alternate form: the alternate chord goes and the field turns red.
    world.type("%");
    EXPECT_TRUE(world.editor->fields().chordTextRed);
    EXPECT_EQ(world.chart(), "C7 F7 ");
}

TEST(ChordField, TypingBeforeAMarkSeparatesTheChord) {
    EditorWorld world("");
    world.moveTo(2, 1);
    world.editor->symbolButtonPressedWithCode("Q");
    world.moveTo(1, 1);
    world.type("C7");
    EXPECT_EQ(world.chart(), "C7,Q, ");
}

TEST(ChordField, IgnoresTheChangeRightAfterARefresh) {
    EditorWorld world("");
    world.editor->updateTextFieldsAndButtons();
    EXPECT_TRUE(world.editor->justUpdatingTextField());
    world.editor->chordFieldDidChange("C");
    EXPECT_FALSE(world.editor->justUpdatingTextField());
    EXPECT_EQ(world.chart(), "  ");
    world.editor->chordFieldDidChange("D");
    EXPECT_EQ(world.chart(), "D ");
    // Or the flag goes by itself 0.1 s after the refresh.
    world.editor->updateTextFieldsAndButtons();
    world.clock.advance(100);
    EXPECT_FALSE(world.editor->justUpdatingTextField());
}

TEST(ChordField, ClearButtonEmptiesTheCell) {
    EditorWorld world("C7 ");
    world.clock.advance(200);
    world.editor->clearMainTextField();
    EXPECT_EQ(world.chart(), "  ");
    EXPECT_EQ(world.editor->fields().chordText, "");
}

TEST(Picker, PutsAQualityOrAPresetIntoTheCell) {
    struct Case {
        const char* name;
        QString chart;
        bool alternate;
        bool chordEntry;
        int row;
        QString written;
    };
    const Case cases[] = {
        {"minor on a chord", "C7 ", false, true, 8, "C- "},
        {"first row", "C7 ", false, true, 0, "C5 "},
        {"last row", "C7 ", false, true, 60, "C11 "},
        {"no chord in the cell", "x ", false, true, 8, "x "},
        {"alternate chord", "C7(D) ", true, true, 8, "C7(D-) "},
        {"no alternate chord", "C7 ", true, true, 8, "C7 "},
        {"row out of range", "C7 ", false, true, 61, "C7 "},
        {"select one", "C7 ", false, false, 0, "C7 "},
        {"jump preset", "C7 ", false, false, 1, "<D.C. al Coda>C7 "},
        {"repeat count", "C7 ", false, false, 17, "<8x>C7 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world(c.chart);
        world.editor->setAlternateChords(c.alternate);
        world.editor->setMainEntryMode(c.chordEntry);
        world.moveTo(1, 1);
        world.editor->pickerDidSelectRow(c.row);
        EXPECT_EQ(world.chart(), c.written);
        EXPECT_EQ(world.editor->undoStack().size(), 1);
    }
    EXPECT_EQ(SongEditor::staffTextPresets().size(), 18);
}

TEST(StaffText, StoresTheTextWithItsRaise) {
    EditorWorld world("C7 ");
    world.editor->setMainEntryMode(false);
    world.moveTo(1, 1);
    world.editor->staffTextFieldDidChange("Fine");
    EXPECT_EQ(world.chart(), "<Fine>C7 ");
    EXPECT_TRUE(world.editor->fields().raiseButtonsEnabled);
    world.editor->upTextButtonPressed();
    world.editor->raiseButtonsReleased();
    EXPECT_EQ(world.chart(), "<*03Fine>C7 ");
    // Shown again, the raise is read back from the text.
    world.moveTo(2, 1);
    EXPECT_EQ(world.editor->staffTextRaise(), 0);
    world.moveTo(1, 1);
    EXPECT_EQ(world.editor->staffTextRaise(), 3);
    EXPECT_EQ(world.editor->fields().staffText, "Fine");
    world.editor->staffTextFieldDidChange("");
    EXPECT_EQ(world.chart(), "C7 ");
    EXPECT_EQ(world.editor->staffTextRaise(), 0);
    EXPECT_FALSE(world.editor->fields().raiseButtonsEnabled);
}

TEST(StaffText, RefusedCharactersAreRemovedWithoutStoring) {
    for (const QString typed : {"Fine>", "*Fine", "Fi=ne", "Fine😀"}) {
        SCOPED_TRACE(typed.toStdString());
        EditorWorld world("C7 ");
        world.moveTo(1, 1);
        world.editor->staffTextFieldDidChange(typed);
        EXPECT_EQ(world.editor->fields().staffText, "Fine");
        EXPECT_FALSE(world.editor->fields().raiseButtonsEnabled);
        EXPECT_EQ(world.chart(), "C7 ");
        world.editor->staffTextFieldDidChange("Fine");
        EXPECT_EQ(world.chart(), "<Fine>C7 ");
    }
}

TEST(StaffText, HeldRaiseButtonsRepeatAndStopAtTheirEnds) {
    EditorWorld world("C7 ");
    world.moveTo(1, 1);
    world.editor->staffTextFieldDidChange("3x");
    world.editor->upTextButtonPressed();
    EXPECT_EQ(world.editor->staffTextRaise(), 3);
    world.clock.advance(399);
    EXPECT_EQ(world.editor->staffTextRaise(), 3);
    world.clock.advance(1 + 60);  // the repeat starts at 0.4 s, its first step 0.06 s on
    EXPECT_EQ(world.editor->staffTextRaise(), 6);
    world.clock.advance(600);
    EXPECT_EQ(world.editor->staffTextRaise(), 36);
    world.clock.advance(5000);
    EXPECT_EQ(world.editor->staffTextRaise(), 74);
    EXPECT_EQ(world.chart(), "<*743x>C7 ");
    world.editor->raiseButtonsReleased();
    world.editor->downTextButtonPressed();
    world.clock.advance(400 + 60 * 3);
    EXPECT_EQ(world.editor->staffTextRaise(), 74 - 3 * 4);
    world.editor->raiseButtonsReleased();
    world.clock.advance(5000);
    EXPECT_EQ(world.editor->staffTextRaise(), 62);
    world.editor->downTextButtonPressed();
    world.clock.advance(5000);
    EXPECT_EQ(world.editor->staffTextRaise(), 0);
    EXPECT_EQ(world.chart(), "<3x>C7 ");
}

TEST(StaffText, AQuickPressDoesNotRepeat) {
    EditorWorld world("C7 ");
    world.moveTo(1, 1);
    world.editor->staffTextFieldDidChange("Fine");
    world.editor->upTextButtonPressed();
    world.clock.advance(100);
    world.editor->raiseButtonsReleased();
    world.clock.advance(2000);
    EXPECT_EQ(world.editor->staffTextRaise(), 3);
}

}  // namespace
}  // namespace ui::editor

namespace ui::editor {
namespace {

// The bars the band plays of a chart, as `zorvi parse --unfold` lists them.
QString playedBars(const QString& chart) {
    model::Song song;
    song.keySignature = QStringLiteral("C");
    song.chordProgression = chart;
    model::ParseOptions options;
    options.unfoldingRepeats = true;
    const auto parse = model::createChorusArray(song, options);
    if (!parse.ok()) {
        return parse.error().key;
    }
    QStringList bars;
    for (const model::Measure& bar : parse->bars) {
        QStringList chords;
        for (const model::Chord& chord : bar.chords) {
            chords.append(chord.description());
        }
        bars.append(chords.join(u' '));
    }
    return bars.join(QStringLiteral(" | "));
}

// Chords typed past the final bar line are bars of the chart: the coda of a D.C. al Coda
// written as musicians write it is played after the jump. Regression: they stood after
// the final bar without bar lines, and the band never played them.
TEST(ChordField, ChordsPastTheFinalBarAreBarsOfTheChart) {
    struct Entry {
        chart::EditorCellPosition at;
        const char* entry;  // a chord typed, or a keyboard code in brackets
    };
    struct Case {
        const char* name;
        QString chart;
        std::vector<Entry> entries;
        const char* ending;  // what the stored chart ends with
        const char* played;  // what the band plays, from the first chord typed on
    };
    const QString eightBars = QStringLiteral("[T44C |D |E |QF |G |A |B |<D.C. al Coda>C ");
    const Case cases[] = {
        {"a coda on the next row, a bar to each chord",
         eightBars + QStringLiteral("Z"),
         {{{1, 2}, "[Q]"}, {{1, 2}, "Gm7"}, {{5, 2}, "C7"}, {{9, 2}, "F6"}},
         "Z[,Q,G-7   |C7   |F6Z ",
         "C | D | E | F | G-7 | C7 | F6"},
        {"a coda from the second cell of a row, past a final bar of four cells",
         QStringLiteral("[T44C^7   |A-7   |D-7   |QG7   |C^7   |A-7   |D-7   "
                        "|<D.C. al Coda>G7   Z"),
         {{{2, 3}, "[Q]"}, {{2, 3}, "Gm7"}, {{6, 3}, "C7"}, {{10, 3}, "F6"}},
         "Z [,Q,G-7   |C7   |F6Z ",
         "D-7 | G7 | C^7 | A-7 | D-7 | G7 | G-7 | C7 | F6"},
        {"two chords in a bar of the coda, its bars four cells wide",
         QStringLiteral("[T44C   |D   |E   |QF   |G   |A   |B   |<D.C. al Coda>C   Z"),
         {{{1, 3}, "[Q]"}, {{1, 3}, "Gm7"}, {{3, 3}, "C7"}, {{5, 3}, "F6"}},
         "Z[,Q,G-7 C7 |F6Z ",
         "C | D | E | F | G-7 C7 | F6"},
        {"a coda right after the final bar on its row",
         QStringLiteral("[T44C |D |E |QF Z"),
         {{{9, 1}, "G7"}, {{11, 1}, "[%]"}},
         "QF ZG7 |xZ ",
         "C | D | E | F | G7 | G7"},
        {"a chart ending in a section end, a chord beside the line",
         QStringLiteral("[T44C |D ]"),
         {{{5, 1}, "E"}, {{7, 1}, "F"}},
         "D ]E |FZ ",
         "C | D | E | F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::EditorWorld world(c.chart);
        for (const Entry& e : c.entries) {
            world.moveTo(e.at.column, e.at.row);
            const QString entry = QString::fromUtf8(e.entry);
            if (entry.startsWith(u'[')) {
                world.editor->symbolButtonPressedWithCode(entry.mid(1, entry.size() - 2));
            } else {
                // A key at a time, as the chord field hands the typing on.
                for (qsizetype n = 1; n <= entry.size(); ++n) {
                    world.type(entry.left(n));
                }
            }
        }
        const QString stored = world.chart();
        EXPECT_TRUE(stored.endsWith(QString::fromUtf8(c.ending))) << stored.toStdString();
        const QString played = playedBars(stored);
        EXPECT_TRUE(played.endsWith(QString::fromUtf8(c.played))) << played.toStdString();
    }
}

// The bars the chart is written in, as the parse files them before unfolding: each
// bar's chords with their cells.
QStringList writtenBars(const QString& chart) {
    model::Song song;
    song.keySignature = QStringLiteral("C");
    song.chordProgression = chart;
    const auto parse = model::createChorusArray(song, model::ParseOptions{});
    QStringList bars;
    for (const model::Measure& bar : parse.ok() ? parse->bars : QList<model::Measure>()) {
        QStringList chords;
        for (const model::Chord& chord : bar.chords) {
            chords.append(chord.description() + u':' + QString::number(chord.cells));
        }
        bars.append(chords.join(u' '));
    }
    return bars;
}

// Whatever line the chart ends with, the chords typed past it are whole bars as wide as
// typed, the chart's last bar keeps its own chords, and the chart ends with a closing
// line: the final bar line past "Z", "]" and "}", a single one past a chart that has
// no final bar line. Regression: past any line but "Z" each typed chord was a bar of
// one cell closed right after it, and past a last bar left open the first typed chord
// joined it ("G7 G-7" in the D.C. bar, the coda sign over it).
TEST(ChordField, ChordsPastAnyLastBarLineAreWholeBars) {
    const QString bars =
        QStringLiteral("T44C   |D   |E   |QF   |G   |A   |B   |<D.C. al Coda>G7   ");
    struct Case {
        const char* name;
        QString chart;
        const char* end;  // the stored chart's last line
    };
    const Case cases[] = {
        {"no final bar line", u'[' + bars, "|"},
        {"a single line", u'[' + bars + u'|', "|"},
        {"a single line and a vertical space", u'[' + bars + QStringLiteral("|Y"), "|"},
        {"a section end", u'[' + bars + u']', "Z"},
        {"a repeat end", u'{' + bars + u'}', "Z"},
        {"the final bar line", u'[' + bars + u'Z', "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::EditorWorld world(c.chart);
        world.moveTo(1, 3);
        world.editor->symbolButtonPressedWithCode(QStringLiteral("Q"));
        for (const auto& [column, chord] : {std::pair{1, "Gm7"}, {5, "C7"}, {9, "F6"}}) {
            world.moveTo(column, 3);
            const QString typed = QString::fromUtf8(chord);
            for (qsizetype n = 1; n <= typed.size(); ++n) {
                world.type(typed.left(n));
            }
        }
        const QString stored = world.chart();
        const QStringList written = writtenBars(stored);
        ASSERT_GE(written.size(), 4) << stored.toStdString();
        EXPECT_EQ(written.mid(written.size() - 4).join(QStringLiteral(" | ")).toStdString(),
                  "G7:4 | G-7:4 | C7:4 | F6:1")
            << stored.toStdString();
        EXPECT_TRUE(stored.trimmed().endsWith(QString::fromUtf8(c.end))) << stored.toStdString();
        EXPECT_EQ(stored.count(u'Q'), 2) << stored.toStdString();
        const QString played = playedBars(stored);
        EXPECT_TRUE(played.endsWith(QStringLiteral("G-7 | C7 | F6"))) << played.toStdString();
        EXPECT_FALSE(played.contains(QStringLiteral("G7 G-7"))) << played.toStdString();
    }
}

// Inside the chart, and in a chart not closed yet, typing adds no bar line.
TEST(ChordField, ChordsInsideTheChartAddNoBarLines) {
    for (const QString& chart : {QStringLiteral("[T44C |D |E |F Z"), QStringLiteral("[T44C D ")}) {
        SCOPED_TRACE(chart.toStdString());
        testing::EditorWorld world(chart);
        world.moveTo(3, 1);
        world.type(QStringLiteral("G7"));
        EXPECT_EQ(world.chart().count(u'|') + world.chart().count(u'Z') + world.chart().count(u'['),
                  chart.count(u'|') + chart.count(u'Z') + chart.count(u'['));
    }
}

}  // namespace
}  // namespace ui::editor
