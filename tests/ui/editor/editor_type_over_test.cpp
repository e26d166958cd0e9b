#include <gtest/gtest.h>

#include "editor_screen_world.h"
#include "ui/song/song_view.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace ui::editor {
namespace {

using testing::EditorScreenWorld;

model::Song songOf(const QString& chart) {
    model::Song song;
    song.title = "Blue Tune";  // the library's song: Save stores over it
    song.composer = "Doe Jane";
    song.style = "Medium Swing";
    song.keySignature = "C";
    song.chordProgression = chart;
    return song;
}

// The centre of a cell on the editor's chart view (640 points wide, two a design unit).
QPoint cellCentre(chart::EditorCellPosition cell) {
    return QPoint(2 * (19 * cell.column + 2), static_cast<int>(2 * (48.3 * cell.row + 6)));
}

// The editor opened over `chart` as the active window, so the keyboard is where a user's
// would be.
SongEditorViewController& openActive(EditorScreenWorld& world, const QString& chart) {
    SongEditorViewController& screen = world.open(songOf(chart));
    screen.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
    world.settle();
    return screen;
}

enum class Reach { Click, CursorKeys };

// The cell reached as a user reaches it: a click on the chart, or Right and Left from the
// cell before (the first cell: Left and Right from the one after).
void reach(EditorScreenWorld& world, chart::EditorCellPosition cell, Reach how) {
    SongEditorViewController& screen = *world.screen;
    QLineEdit& field = screen.mainTextField();
    if (how == Reach::Click) {
        QTest::mouseClick(&screen.songView(), Qt::LeftButton, {}, cellCentre(cell));
    } else {
        const bool first = cell == chart::EditorCellPosition{1, 1};
        screen.editor().setCursor(first ? chart::EditorCellPosition{2, 1}
                                        : chart::EditorCellPosition{cell.column - 1, cell.row});
        screen.editor().updateTextFieldsAndButtons();
        world.settle();
        QTest::keyClick(&field, first ? Qt::Key_Left : Qt::Key_Right);
    }
    world.settle();
    ASSERT_EQ(screen.editor().cursor(), cell);
}

// Whatever a cell holds, reached by a click or the cursor keys, it shows selected, so a
// chord typed on the computer's keyboard replaces it (it used to be appended to what the
// field showed: "F#7F#7(b9)", "C∆77"). Ctrl+Z takes the whole typing back in one step,
// Ctrl+Shift+Z brings it again, and Save stores it.
TEST(EditorTypingOver, ACellReachedShowsItsChordSelectedAndTypingReplacesIt) {
    struct Case {
        const char* name;
        QString chart;
        chart::EditorCellPosition cell;
        bool alternate;  // typed with the alternate chord's entry on
        QString shown;   // what the field shows of the cell
        QString typed;
        QString written;
    };
    const Case cases[] = {
        {"a chord", "[C^7 |F7 Z ", {1, 1}, false, "C∆7", "F#7", "[F#7 |F7 Z "},
        {"a slash chord", "[D-7/G |F7 Z ", {1, 1}, false, "D–7/G", "Eb7", "[Eb7 |F7 Z "},
        {"an alternate chord", "[C7(Db7) |F7 Z ", {1, 1}, true, "D♭7", "Gb7", "[C7(Gb7) |F7 Z "},
        {"a free quality", "[C*foo* |F7 Z ", {1, 1}, false, "Cfoo", "A7", "[A7 |F7 Z "},
        {"a one-bar repeat", "[C7 |x |F7 Z ", {3, 1}, false, "%", "Bb7", "[C7 |Bb7 |F7 Z "},
        {"a two-bar repeat", "[C7 |r |F7 Z ", {3, 1}, false, "x", "Bb7", "[C7 |Bb7 |F7 Z "},
        {"a blank cell", "[C7  F7 Z ", {3, 1}, false, "", "G7", "[C7 G7,F7 Z "},
    };
    for (const Case& c : cases) {
        for (const Reach how : {Reach::Click, Reach::CursorKeys}) {
            SCOPED_TRACE(std::string(c.name) + (how == Reach::Click ? ", clicked" : ", keys"));
            EditorScreenWorld world;
            SongEditorViewController& screen = openActive(world, c.chart);
            QLineEdit& field = screen.mainTextField();
            const QString opening = world.chart();
            if (c.alternate) {
                QTest::mouseClick(screen.keyboard().shiftButton(), Qt::LeftButton);
            }
            reach(world, c.cell, how);
            EXPECT_EQ(field.text(), c.shown);
            EXPECT_EQ(field.selectedText(), c.shown);
            EXPECT_TRUE(field.hasFocus());

            QTest::keyClicks(&field, c.typed);
            world.settle();
            EXPECT_EQ(world.chart(), c.written);
            QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
            world.settle();
            EXPECT_EQ(world.chart(), opening) << "undo";
            QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            world.settle();
            EXPECT_EQ(world.chart(), c.written) << "redo";
            QTest::keyClick(&field, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(world.storedChart("Blue Tune"), c.written);
        }
    }
}

// The clear button empties the cell, as a step of its own, and the chord typed after it
// goes into the same cell.
TEST(EditorTypingOver, TheClearButtonEmptiesTheCellAndTheNextChordGoesIntoIt) {
    EditorScreenWorld world;
    SongEditorViewController& screen = openActive(world, "[F#7 |B7 Z ");
    QLineEdit& field = screen.mainTextField();
    reach(world, {1, 1}, Reach::Click);
    QTest::keyClicks(&field, "F#7(b9)");
    world.settle();
    const QString typed = world.chart();
    EXPECT_NE(typed, "[F#7 |B7 Z ");
    QToolButton* clear = nullptr;
    for (QToolButton* button : field.findChildren<QToolButton*>()) {
        if (button->defaultAction() != nullptr &&
            button->defaultAction()->text() == QStringLiteral("Clear")) {
            clear = button;
        }
    }
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    world.settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(world.chart(), "[  |B7 Z ");
    QTest::keyClicks(&field, "F#7(b9)");
    world.settle();
    EXPECT_EQ(world.chart(), typed);
    EXPECT_EQ(screen.editor().cursor(), (chart::EditorCellPosition{1, 1}));
    // Back through the typing, the clear and the first typing, and forward again.
    const QString steps[] = {typed, "[  |B7 Z ", typed, "[F#7 |B7 Z "};
    for (int i = 1; i < 4; ++i) {
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        world.settle();
        EXPECT_EQ(world.chart(), steps[i]) << "undo " << i;
    }
    for (int i = 2; i >= 0; --i) {
        QTest::keyClick(&field, Qt::Key_Y, Qt::ControlModifier);
        world.settle();
        EXPECT_EQ(world.chart(), steps[i]) << "redo " << i;
    }
}

// Ctrl+Z and Ctrl+Shift+Z act wherever the keyboard is in the editor: the chord field,
// the chart, the quality list, the staff-text field.
TEST(EditorTypingOver, UndoAndRedoKeysWorkWhereverTheKeyboardIs) {
    EditorScreenWorld world;
    SongEditorViewController& screen = openActive(world, "[C7 |F7 Z ");
    const QString opening = world.chart();
    QTest::keyClicks(&screen.mainTextField(), "D7");
    world.settle();
    const QString typed = world.chart();
    ASSERT_NE(typed, opening);
    QWidget* places[] = {&screen.songView(), &screen.pickerView(), &screen.mainTextField()};
    for (QWidget* place : places) {
        SCOPED_TRACE(place->objectName().toStdString());
        place->setFocus();
        QTest::keyClick(place, Qt::Key_Z, Qt::ControlModifier);
        world.settle();
        EXPECT_EQ(world.chart(), opening);
        QTest::keyClick(place, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        world.settle();
        EXPECT_EQ(world.chart(), typed);
    }
}

// The chart keyboard's keys whose characters are no part of a chord are those keys on the
// computer's keyboard too ("|" used to be ignored): bar lines at the cursor cell, "Z" the
// final bar alone, "(" the alternate chord's entry and ")" its end; within a chord "(" and
// ")" stay the quality's.
TEST(EditorTypingOver, TheKeyboardsCharactersAreItsKeysOnTheDesktopKeyboard) {
    struct Case {
        const char* name;
        QString keys;
        QString written;
    };
    const Case cases[] = {
        {"bar line", "|", "|C7 F7 "},
        {"double bar lines", "[", "[C7 F7 "},
        {"repeat", "{", "{C7 F7 "},
        {"final bar alone", "Z", "C7Z F7 "},
        {"a letter Z within a chord stays typed", "BbZ", "Bb*Z* F7 "},
        {"alternate chord", "(Db7)", "C7(Db7) F7 "},
        {"a quality's parenthesis", "G7(foo)", "G*7(foo)* F7 "},
        {"one-bar repeat", "%", "x F7 "},
        {"two-bar repeat", "x", "r F7 "},
        {"slash mark", "/", "p F7 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorScreenWorld world;
        SongEditorViewController& screen = openActive(world, "C7 F7 ");
        QTest::keyClicks(&screen.mainTextField(), c.keys);
        world.settle();
        EXPECT_EQ(world.chart(), c.written);
        EXPECT_FALSE(screen.editor().alternateChords());
    }
}

}  // namespace
}  // namespace ui::editor
