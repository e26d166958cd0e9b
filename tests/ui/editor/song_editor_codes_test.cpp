/*
 * Checks what the editor does to the cell under the cursor when a symbol key's code arrives. The
 * tests build an EditorWorld from chart text, move the cursor, then pass codes to
 * symbolButtonPressedWithCode. Results are read either from the written chart or from single cell
 * fields, because the written text merges or hides some separators. Presses act on the state left
 * by the ones before, so a repeated code may toggle, cycle or replace, and the cursor has to be
 * placed before the first press.
 */
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "editor_world.h"

namespace ui::editor {
namespace {

using testing::EditorWorld;

// Cells of "C7 F7 ": C7, a blank, F7, blanks.
const QString kTwoChords = QStringLiteral("C7 F7 ");

// One table covers toggles, cycles and replacements, since they differ only in the starting chart
// and the list of presses.
TEST(SymbolCodes, ChangeTheCursorCellAsTheKeyboardAsks) {
    struct Case {
        const char* name;
        QString chart;
        // Column in row 1, counted from 1. In kTwoChords, 2 is the blank between the chords and 3
        // is F7.
        int x;
        // Pressed in this order with the cursor left in place, so {"s", "s"} tests the second step
        // of the size cycle.
        QStringList codes;
        QString written;
    };
    // A code need not equal what is written: "%" is stored as x and "x" as r, both in place of the
    // chord. Opening lines are written before the cell's chord, closing lines after it. A removed
    // mark leaves its commas, hence "C7 ,F7 " after pressing "*A" twice, while a removed size,
    // ending or bar line restores the text exactly.
    const Case cases[] = {
        {"time signature with separators on both sides", kTwoChords, 2, {"T34"}, "C7,T34 ,F7 "},
        {"the same time signature again removes it", "C7,T34 F7 ", 2, {"T34"}, "C7, F7 "},
        {"another time signature replaces it", "C7,T34 F7 ", 2, {"T12"}, "C7,T12 ,F7 "},
        {"small size", kTwoChords, 3, {"s"}, "C7 sF7 "},
        {"small size after a chord keeps the chord apart", "C7 ", 2, {"s"}, "C7,s "},
        {"normal size", kTwoChords, 3, {"s", "s"}, "C7 lF7 "},
        {"size back to none", kTwoChords, 3, {"s", "s", "s"}, kTwoChords},
        {"first ending", kTwoChords, 2, {"ending"}, "C7,N1 ,F7 "},
        {"second ending", kTwoChords, 3, {"ending", "ending"}, "C7 N2F7 "},
        {"bracket without number",
         kTwoChords,
         3,
         {"ending", "ending", "ending", "ending"},
         "C7 N0F7 "},
        {"ending back to none",
         kTwoChords,
         3,
         {"ending", "ending", "ending", "ending", "ending"},
         kTwoChords},
        {"rehearsal mark", kTwoChords, 3, {"*A"}, "C7 ,*A,F7 "},
        {"rehearsal mark removed", kTwoChords, 3, {"*A", "*A"}, "C7 ,F7 "},
        {"one rehearsal mark replaces another", kTwoChords, 3, {"*A", "*B"}, "C7 ,*B,F7 "},
        {"intro and verse marks", kTwoChords, 3, {"*i", "*v"}, "C7 ,*v,F7 "},
        {"coda", kTwoChords, 3, {"Q"}, "C7 ,Q,F7 "},
        {"segno replaces coda", kTwoChords, 3, {"Q", "S"}, "C7 ,S,F7 "},
        {"fermata beside a rehearsal mark", kTwoChords, 3, {"*A", "f"}, "C7 ,*A,f,F7 "},
        {"end of play", kTwoChords, 3, {"U"}, "C7 ,U,F7 "},
        {"end of play beside a coda", kTwoChords, 3, {"Q", "U"}, "C7 ,Q,U,F7 "},
        {"end of play removed", kTwoChords, 3, {"U", "U"}, "C7 ,F7 "},
        {"single opening bar line", kTwoChords, 3, {"open"}, "C7 |F7 "},
        {"double opening bar line", kTwoChords, 3, {"open_dbl"}, "C7 [F7 "},
        {"opening repeat", kTwoChords, 3, {"open_rpt"}, "C7 {F7 "},
        {"opening bar line replaced", kTwoChords, 3, {"open", "open_rpt"}, "C7 {F7 "},
        {"opening bar line removed", kTwoChords, 3, {"open_dbl", "open_dbl"}, kTwoChords},
        {"single closing bar line", kTwoChords, 3, {"close"}, "C7 F7| "},
        {"double closing bar line", kTwoChords, 3, {"close_dbl"}, "C7 F7] "},
        {"closing repeat", kTwoChords, 3, {"close_rpt"}, "C7 F7} "},
        {"final bar line", kTwoChords, 3, {"final"}, "C7 F7Z "},
        {"closing bar line removed", kTwoChords, 3, {"final", "final"}, kTwoChords},
        {"no chord between chords", kTwoChords, 2, {"n"}, "C7,n,F7 "},
        {"one-bar repeat replaces a chord", kTwoChords, 3, {"%"}, "C7 x "},
        {"two-bar repeat", kTwoChords, 3, {"x"}, "C7 r "},
        {"the same symbol again empties the cell", "C7 n F7 ", 3, {"n"}, "C7   F7 "},
        {"a symbol replaces another", "C7 n F7 ", 3, {"%"}, "C7 x F7 "},
        {"unknown code", kTwoChords, 3, {"zz"}, kTwoChords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps cells and undo steps from carrying over, which the stack
        // size check below relies on.
        EditorWorld world(c.chart);
        world.moveTo(c.x, 1);
        for (const QString& code : c.codes) {
            world.editor->symbolButtonPressedWithCode(code);
        }
        EXPECT_EQ(world.chart(), c.written);
        // Every code is a step of its own, also one that changed nothing.
        EXPECT_EQ(world.editor->undoStack().size(), c.codes.size());
    }
}

// The separators the editor sets itself, cell by cell (the written text would hide them).
TEST(SymbolCodes, SetTheSeparatorsTheirRulesAsk) {
    struct Case {
        const char* name;
        QString code;
        bool previousComma;  // on the chord before the cursor cell
        bool cellComma;      // on the cursor cell, a chord follows
    };
    // Marks such as "*A" expect no comma here because they carry their commas inside their own
    // field, as in ",*A,". Small size needs one only on the chord before it.
    const Case cases[] = {
        {"time signature", "T44", true, true},
        {"small size", "s", true, false},
        {"first ending", "ending", true, true},
        {"no chord", "n", true, true},
        {"one-bar repeat", "%", true, true},
        {"rehearsal mark", "*A", false, false},
        {"coda", "Q", false, false},
        {"bar line", "open", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world(kTwoChords);
        // The blank cell has a chord on either side, so both the comma before it and the comma
        // after it can be called for.
        world.moveTo(2, 1);
        world.editor->symbolButtonPressedWithCode(c.code);
        EXPECT_EQ(world.field(1, 1, &chart::EditorCell::comma),
                  QString(c.previousComma ? "," : ""));
        EXPECT_EQ(world.field(2, 1, &chart::EditorCell::comma), QString(c.cellComma ? "," : ""));
    }
}

// Every time signature and rehearsal mark the keyboard sends lands in its field as sent.
TEST(SymbolCodes, EveryTimeSignatureAndMarkOfTheKeyboard) {
    const QStringList timeSignatures = {"T22", "T32", "T24", "T34", "T44", "T54", "T64",
                                        "T74", "T38", "T58", "T68", "T78", "T98", "T12"};
    for (const QString& code : timeSignatures) {
        SCOPED_TRACE(code.toStdString());
        EditorWorld world(kTwoChords);
        world.moveTo(3, 1);
        world.editor->symbolButtonPressedWithCode(code);
        // No comma is expected, unlike in the cases at column 2: the cell before the cursor is
        // blank, and F7 shares the cell with the signature, giving "C7 T34F7 ".
        EXPECT_EQ(world.chart(), "C7 " + code + "F7 ");
    }
    for (const QString code : {"*A", "*B", "*C", "*D", "*i", "*v"}) {
        SCOPED_TRACE(code.toStdString());
        EditorWorld world(kTwoChords);
        world.moveTo(3, 1);
        world.editor->symbolButtonPressedWithCode(code);
        EXPECT_EQ(world.chart(), "C7 ," + code + ",F7 ");
        // Read back, the mark loses its separators and stays on its cell.
        world.editor->writeBackAndRebuild();
        // Before the rebuild the field held the mark with its commas. The bare code at column 3
        // also shows that the commas take up no cells when read.
        EXPECT_EQ(world.field(3, 1, &chart::EditorCell::rehearsalMark), code);
    }
}

// Looks at the raw field, since the written chart shows a run of commas as a single one.
TEST(SymbolCodes, KeepTheCommasOfARemovedMark) {
    EditorWorld world(kTwoChords);
    world.moveTo(3, 1);
    world.editor->symbolButtonPressedWithCode("*A");
    EXPECT_EQ(world.field(3, 1, &chart::EditorCell::rehearsalMark), ",*A,");
    world.editor->symbolButtonPressedWithCode("*B");
    // Removing "*A" from ",*A," leaves ",,", and adding ",*B," behind it gives three commas, the
    // mark and one more comma.
    EXPECT_EQ(world.field(3, 1, &chart::EditorCell::rehearsalMark), ",,,*B,");
    EXPECT_EQ(world.chart(), "C7 ,*B,F7 ");
}

// The same codes replace the chord in normal entry, where "%" turns "C7 F7 " into "C7 x ".
TEST(SymbolCodes, RepeatSymbolsInAlternateEntryChangeNothing) {
    for (const QString code : {"n", "%", "x"}) {
        SCOPED_TRACE(code.toStdString());
        EditorWorld world(kTwoChords);
        world.moveTo(3, 1);
        world.editor->setAlternateChords(true);
        // Taken after the cursor move and the mode switch, so that redraws from the setup do not
        // count against the key press.
        const int redraws = world.screen.redraws;
        world.editor->symbolButtonPressedWithCode(code);
        EXPECT_EQ(world.chart(), kTwoChords);
        EXPECT_EQ(world.screen.redraws, redraws);
        // The press is still an undo step, although neither the chart nor the screen changed.
        EXPECT_EQ(world.editor->undoStack().size(), 1);
    }
}

TEST(SymbolCodes, VerticalSpaceCyclesAndKeepsItsIndexList) {
    EditorWorld world(kTwoChords);
    // Rows are 16 cells wide, so column 3 of row 2 is 16 + 3 = 19.
    world.moveTo(3, 2);  // index 19
    const QStringList runs = {"Y", "YY", "YYY", ""};
    for (qsizetype press = 0; press < runs.size(); ++press) {
        SCOPED_TRACE(press + 1);
        world.editor->symbolButtonPressedWithCode("spaceY");
        EXPECT_EQ(world.field(3, 2, &chart::EditorCell::spaceY), runs.at(press));
        // The list repeats the cell's index once for each Y: the second press gives {19, 19}, the
        // fourth an empty list. The parentheses matter, as QList<int>(2, 19) is two entries of 19,
        // while braces would list 2 and 19 themselves.
        EXPECT_EQ(world.editor->spaceYArray(), QList<int>(runs.at(press).size(), 19));
        // An absolute count, so it also requires that building the world and moving the cursor
        // leave the counter at zero.
        EXPECT_EQ(world.screen.cursorPlacements, press + 1);
    }
    // The comparison with "" in the loop holds for an empty string as well as for no value; this
    // one demands that the field is really gone.
    EXPECT_FALSE(world.cell(3, 2).spaceY.has_value());
}

TEST(SymbolCodes, VerticalSpaceLeavesOtherCellsEntries) {
    EditorWorld world("YC7 F7 ");
    world.moveTo(3, 1);
    world.editor->symbolButtonPressedWithCode("spaceY");
    // The leading Y belongs to C7 and takes no cell of its own, so its entry is 1 and the new one
    // for F7 is 3. Rebuilding the list from the cursor cell alone would lose the 1.
    EXPECT_EQ(world.editor->spaceYArray(), (QList<int>{1, 3}));
    EXPECT_EQ(world.chart(), "YC7 YF7 ");
}

}  // namespace
}  // namespace ui::editor
