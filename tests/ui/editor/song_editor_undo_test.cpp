/*
 * Drives the song editor through EditorWorld, which opens a chart string, moves the cursor, types
 * and carries a clock that the tests advance by hand. A test places the cursor, calls an editor
 * method and compares the chart text, the undo stack or the text fields with what is expected.
 * Cells and lines count from 1, with sixteen cells to a line. After an undo the fields catch up on
 * a delay, so a test that reads them then has to advance the clock first.
 */
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "editor_world.h"

#include <QRandomGenerator>

#include <functional>

namespace ui::editor {
namespace {

using testing::EditorWorld;

// A blank is a cell of its own, so in "C7 F7 " the chord F7 sits in cell 3, and inserting there
// moves it to cell 4. A comma takes no cell and only keeps neighbours apart: deleting the blank in
// cell 2 must leave "C7,F7 ", as "C7F7 " would run the two chords together.
TEST(CellButtons, InsertAndDeleteMoveTheLaterCells) {
    struct Case {
        const char* name;
        QString chart;
        int x;
        int y;
        bool insert;
        QString written;
    };
    const QString line = QStringLiteral("C,").repeated(16);
    const Case cases[] = {
        {"insert before a chord", "C7 F7 ", 3, 1, true, "C7  F7 "},
        {"insert keeps the cell's prefixes with it", "C7 {*AF7 ", 3, 1, true, "C7  {*AF7 "},
        {"insert before vertical space", "C7 YF7 ", 3, 1, true, "C7  YF7 "},
        {"insert at the start", "C7 ", 1, 1, true, " C7 "},
        {"insert into line 13 with its last cell free", line.repeated(12) + "D ", 1, 13, true,
         line.repeated(12) + " D "},
        {"delete between two chords keeps them apart", "C7 F7 ", 2, 1, false, "C7,F7 "},
        {"delete before a mark keeps the chord apart", "C7 *A F7 ", 2, 1, false, "C7,*A F7 "},
        {"delete next to a blank needs no separator", "C7  F7 ", 2, 1, false, "C7 F7 "},
        {"delete the first cell", "C7,*AF7 ", 1, 1, false, "*AF7 "},
        {"delete at the end of a line", line + "D ", 16, 1, false, line.chopped(2) + "D "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world(c.chart);
        world.moveTo(c.x, c.y);
        if (c.insert) {
            world.editor->insertBeat();
        } else {
            world.editor->deleteBeat();
        }
        EXPECT_EQ(world.chart(), c.written);
        EXPECT_EQ(world.editor->undoStack().size(), 1);
        EXPECT_TRUE(world.screen.notices.isEmpty());
    }
}

TEST(CellButtons, InsertIntoAFullChartIsRefused) {
    // 13 lines of 16 chords make 208 cells with none free for the insert. The refusal must leave
    // the text alone and add no undo step, or undo would be offered for a change that never
    // happened.
    const QString full = QStringLiteral("C,").repeated(16 * 13) + " ";
    EditorWorld world(full);
    world.moveTo(5, 3);
    world.editor->insertBeat();
    EXPECT_EQ(world.screen.notices, QStringList{chart::kEditorNoRoomNotice});
    EXPECT_EQ(world.chart(), full);
    EXPECT_FALSE(world.editor->canUndo());
}

TEST(CellButtons, ALongImportedChartKeepsItsFurtherLines) {
    // 14 lines: the editor reaches 12, writes all of them back.
    const QString chart = QStringLiteral("C,").repeated(16 * 13) + "D,E ";
    EditorWorld world(chart);
    EXPECT_EQ(world.chart(), chart);
    world.moveTo(1, 1);
    world.editor->deleteBeat();
    EXPECT_EQ(world.chart(), chart.mid(2));
    EXPECT_EQ(world.editor->song().chordProgression, chart.mid(2));
}

// Each kind of change is one undo step that brings back the chart and the cursor.
TEST(Undo, RevertsEachKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(EditorWorld&)> change;
    };
    const Case cases[] = {
        {"symbol code", [](EditorWorld& w) { w.editor->symbolButtonPressedWithCode("T34"); }},
        {"vertical space", [](EditorWorld& w) { w.editor->symbolButtonPressedWithCode("spaceY"); }},
        {"typed chord", [](EditorWorld& w) { w.type("Bb7/D"); }},
        {"typed slash mark", [](EditorWorld& w) { w.type("/"); }},
        {"picked quality", [](EditorWorld& w) { w.editor->pickerDidSelectRow(8); }},
        {"staff text", [](EditorWorld& w) { w.editor->staffTextFieldDidChange("Coda"); }},
        {"raise",
         [](EditorWorld& w) {
             w.editor->upTextButtonPressed();
             w.editor->raiseButtonsReleased();
         }},
        {"inserted cell", [](EditorWorld& w) { w.editor->insertBeat(); }},
        {"deleted cell", [](EditorWorld& w) { w.editor->deleteBeat(); }},
        {"cleared field", [](EditorWorld& w) { w.editor->clearMainTextField(); }},
    };
    // Cell 3 holds F7 with the staff text Fine raised by 6, and the Y belongs to G7 in cell 5.
    // Chord, staff text, raise and vertical space can thus each be checked after undo.
    const QString chart = QStringLiteral("C7 <*06Fine>F7 YG7 ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world(chart);
        world.moveTo(3, 1);
        world.editor->updateTextFieldsAndButtons();
        // 200 ms is longer than the 0.1 s the fields need to catch up, so the change starts from
        // the settled fields of cell 3.
        world.clock.advance(200);
        c.change(world);
        world.clock.advance(200);
        // Without a real change here, the checks after undo would also pass if undo did nothing.
        EXPECT_NE(world.chart(), chart);
        EXPECT_EQ(world.editor->undoStack().size(), 1);
        world.moveTo(8, 2);
        ASSERT_TRUE(world.editor->undo());
        EXPECT_EQ(world.chart(), chart);
        EXPECT_EQ(world.editor->spaceYArray(), QList<int>{5});
        EXPECT_EQ(world.editor->cursor(), (chart::EditorCellPosition{3, 1}));
        EXPECT_FALSE(world.editor->canUndo());
        EXPECT_TRUE(world.editor->fields().saveEnabled);
        // The fields show the restored cell 0.1 s later.
        world.clock.advance(100);
        EXPECT_EQ(world.editor->fields().chordText, "F7");
        EXPECT_EQ(world.editor->fields().staffText, "Fine");
        EXPECT_EQ(world.editor->staffTextRaise(), 6);
    }
}

// A change is one step: a key's code, and the typing over one cell, from the cell shown to
// the next cell shown (a chord typed key by key is one step, as in a text editor).
TEST(Undo, StepsBackOneChangeAtATime) {
    EditorWorld world("");
    // C and C7 go into the same cell with no key pressed between them, so they share one step. The
    // key adds the Z as a second step, and D and D7 share a third. Undo walks back from "D7Z "
    // through "C7Z " and "C7 " to the blank chart, then returns false.
    world.type("C");
    world.type("C7");
    world.editor->symbolButtonPressedWithCode("final");
    world.type("D");  // the cell shown anew after the key: typing over it is a new step
    world.type("D7");
    EXPECT_EQ(world.chart(), "D7Z ");
    ASSERT_TRUE(world.editor->undo());
    EXPECT_EQ(world.chart(), "C7Z ");
    ASSERT_TRUE(world.editor->undo());
    EXPECT_EQ(world.chart(), "C7 ");
    ASSERT_TRUE(world.editor->undo());
    EXPECT_EQ(world.chart(), "  ");
    EXPECT_FALSE(world.editor->undo());
    // Forward again, step by step, until the next change.
    ASSERT_TRUE(world.editor->redo());
    EXPECT_EQ(world.chart(), "C7 ");
    ASSERT_TRUE(world.editor->redo());
    EXPECT_EQ(world.chart(), "C7Z ");
    // A new change after an undo drops what redo still held, here D7.
    world.editor->symbolButtonPressedWithCode("open");
    EXPECT_FALSE(world.editor->canRedo());
    EXPECT_FALSE(world.editor->redo());
}

TEST(Undo, KeepsTheLastHundredSteps) {
    EditorWorld world("");
    // The first press adds the bar line and the next 100 add vertical space, one step more than
    // the stack keeps. The step from before the bar line falls out, so undoing everything ends at
    // "| ".
    for (int press = 1; press <= 101; ++press) {
        world.editor->symbolButtonPressedWithCode(press == 1 ? "open" : "spaceY");
    }
    EXPECT_EQ(world.editor->undoStack().size(), EditorUndoStack::kLevels);
    while (world.editor->undo()) {
    }
    // The oldest step (before the bar line) is gone: undo stops after it.
    EXPECT_EQ(world.chart(), "| ");
}

// Any run of edits (fewer than the history keeps) is undone step by step back to the
// chart the editor opened with.
TEST(Undo, AnyRunOfEditsUndoesBackToTheStart) {
    const QStringList codes = {"T34",      "T12",       "s",     "ending", "*A",     "*v",
                               "Q",        "S",         "f",     "U",      "spaceY", "open",
                               "open_rpt", "close_dbl", "final", "n",      "%",      "x"};
    const QStringList typed = {"C", "Bb7", "F#-7/E", "C7/", "/",   "%",      "x",
                               "n", "H",   "",       "Cm7", "W/E", "Eb^7#11"};
    // The fixed seed repeats the same edits, so a failing round can be reproduced.
    QRandomGenerator random(1215);
    for (int round = 0; round < 40; ++round) {
        EditorWorld world("*A[T44C^7 A-7 |D-7 G7 ]{F7(Bb7) <3x>x }YN1G7 Z ", round % 2 == 0);
        // Taken from the editor, not the literal, so the comparison does not depend on how the
        // editor writes back what it read.
        const QString start = world.chart();
        // 60 edits stay below the stack's limit, so the opening chart remains within reach of
        // undo.
        for (int step = 0; step < 60; ++step) {
            SongEditor& editor = *world.editor;
            switch (random.bounded(7)) {
                case 0:
                    editor.symbolButtonPressedWithCode(codes.at(random.bounded(codes.size())));
                    break;
                case 1:
                    world.type(typed.at(random.bounded(typed.size())));
                    break;
                case 2:
                    editor.insertBeat();
                    break;
                case 3:
                    editor.deleteBeat();
                    break;
                case 4:
                    editor.setAlternateChords(!editor.alternateChords());
                    break;
                case 5:
                    editor.staffTextFieldDidChange(random.bounded(2) ? "Fine" : "");
                    break;
                default:
                    world.moveTo(random.bounded(1, 17), random.bounded(1, 5));
                    break;
            }
            world.clock.advance(200);
        }
        while (world.editor->undo()) {
        }
        EXPECT_EQ(world.chart(), start);
    }
}

TEST(Undo, RestoresTheTitleAndRemembersTheOldOne) {
    EditorWorld world("C7 ");
    // undo goes back to the song saved here, so the save has to come before setSong.
    // titleHasChangedFrom then holds the title that was undone, Renamed, and not the restored one.
    world.editor->saveSongToUndo();
    model::Song renamed = world.editor->song();
    renamed.title = "Renamed";
    renamed.composer = "Someone";
    world.editor->setSong(renamed);
    ASSERT_TRUE(world.editor->undo());
    EXPECT_EQ(world.editor->song().title, "Editing");
    EXPECT_EQ(world.editor->song().composer, "Tester");
    EXPECT_EQ(world.editor->titleHasChangedFrom(), "Renamed");
}

// Stored signs differ from shown ones: x is shown as %, r as x and p as a slash. In staff text, a
// star and two digits give the raise only when text follows: "*12Fine" shows Fine with raise 12,
// while "*12" alone is shown as it stands with raise 0.
TEST(Fields, ShowTheCursorCell) {
    struct Case {
        const char* name;
        QString chart;
        bool alternate;
        bool useMForMinor;
        QString chord;
        bool qualityList;
        QString staffText;
        int raise;
    };
    const Case cases[] = {
        {"chord with signs", "Bb^7#11/F# ", false, false, "B♭∆7♯11/F♯", true, "", 0},
        {"free quality without stars", "C*maj7* ", false, false, "Cmaj7", true, "", 0},
        {"half diminished", "Ch7 ", false, false, "Cø7", true, "", 0},
        {"minor as m", "C-7 ", false, true, "Cm7", true, "", 0},
        {"alternate minor keeps its dash", "C-7(D-7) ", true, true, "D–7", true, "", 0},
        {"alternate of an empty cell", " (Bb7) ", true, false, "B♭7", true, "", 0},
        {"empty cell", "  ", false, false, "", false, "", 0},
        {"slash mark", "p ", false, false, "/", false, "", 0},
        {"one-bar repeat", "x ", false, false, "%", false, "", 0},
        {"two-bar repeat", "r ", false, false, "x", false, "", 0},
        {"staff text with raise", "<*12Fine>C ", false, false, "C", true, "Fine", 12},
        {"short starred text has no raise", "<*12>C ", false, false, "C", true, "*12", 0},
        {"staff text without raise", "<3x>C ", false, false, "C", true, "3x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world(c.chart, c.useMForMinor);
        world.editor->setAlternateChords(c.alternate);
        world.moveTo(1, 1);
        const EditorFields& fields = world.editor->fields();
        EXPECT_EQ(fields.chordText, c.chord);
        EXPECT_EQ(fields.qualityListEnabled, c.qualityList);
        EXPECT_EQ(fields.staffText, c.staffText);
        EXPECT_EQ(fields.raiseButtonsEnabled, !c.staffText.isEmpty());
        EXPECT_EQ(world.editor->staffTextRaise(), c.raise);
        EXPECT_FALSE(fields.chordTextRed);
    }
}

TEST(Cursor, KeysMoveItWithinTwelveLinesAndRefreshTheFields) {
    EditorWorld world("C7 F7 ");
    // Two steps right pass the blank and reach F7 in cell 3. Three steps left are one too many,
    // and the extra one must stay on the first cell.
    world.editor->cursorRight();
    world.editor->cursorRight();
    EXPECT_EQ(world.editor->fields().chordText, "F7");
    world.editor->cursorLeft();
    world.editor->cursorLeft();
    world.editor->cursorLeft();
    EXPECT_EQ(world.editor->cursor(), (chart::EditorCellPosition{1, 1}));
    world.moveTo(16, 12);
    world.editor->cursorRight();
    EXPECT_EQ(world.editor->cursor(), (chart::EditorCellPosition{16, 12}));
    world.editor->cursorLeft();
    EXPECT_EQ(world.editor->cursor(), (chart::EditorCellPosition{15, 12}));
}

}  // namespace
}  // namespace ui::editor
