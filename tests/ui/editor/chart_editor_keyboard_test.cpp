/*
 * Drives the chart editor's on-screen keyboard with synthetic mouse events and checks what reaches
 * the text field, the editor and the chart text. A rig joins keyboard, field and editor: a key
 * either changes the field, which the editor then reads, or sends the editor a code, and the
 * editor's refresh writes the cursor cell's chord back into the field. Time comes from the world's
 * clock, so delays and key repeats happen only when a test advances it. The key tables are checked
 * against a second editor that gets the same input without a keyboard. The last tests measure the
 * layout and inspect the drawn images without going through the editor.
 */
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "editor_world.h"
#include "ui/editor/chart_editor_keyboard.h"
#include "ui/editor/keyboard_key_images.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace ui::editor {
namespace {

using testing::EditorWorld;

// A keyboard over an editor, its chord field and a count of key clicks.
struct KeyboardRig {
    explicit KeyboardRig(const QString& chart, bool useMForMinor = false)
        : world(chart, useMForMinor), keyboard(world.defaults, world.clock) {
        // Taps aim at the centres of the keys, so the keyboard gets its size before a test asks
        // for any key's geometry.
        keyboard.resize(768, 262);
        keyboard.setEditor(world.editor.get());
        keyboard.setTextView(&field);
        // As the screen does: the field shows the cursor cell's chord after each refresh.
        world.screen.onFieldsChanged = [this] { field.setText(world.editor->fields().chordText); };
        // Comes after the callback is set, so that this first refresh can already fill the field.
        world.editor->updateTextFieldsAndButtons();
        world.clock.advance(200);  // the fields settle after the editor opens
    }
    QPoint centreOf(int index) const { return keyboard.characterKey(index)->geometry().center(); }
    // The events go to the keyboard itself, not to the key's button, so the keyboard has to find
    // the key from the position. This is also why a tap can be aimed at a hidden key or, with
    // other coordinates, at a gap.
    void tap(int index) {
        QTest::mousePress(&keyboard, Qt::LeftButton, {}, centreOf(index));
        QTest::mouseRelease(&keyboard, Qt::LeftButton, {}, centreOf(index));
    }
    // Unlike the character keys, the page key is clicked directly as a button.
    void turnPage() { QTest::mouseClick(keyboard.spaceButton(), Qt::LeftButton); }

    // The order of these members matters: the keyboard is built from the world's defaults and
    // clock, and both spies connect to the finished keyboard. Destruction runs the other way, so
    // the keyboard goes before the field and the editor it was given.
    EditorWorld world;
    QLineEdit field;
    ChartEditorKeyboard keyboard;
    QSignalSpy clicks{&keyboard, &ChartEditorKeyboard::inputClicked};
    QSignalSpy abcPresses{&keyboard, &ChartEditorKeyboard::abcButtonPressed};
};

// Each entry fills either typed or code, and expectKey takes an empty code to mean that the key
// types.
struct KeyCase {
    int index;
    QString typed;  // the field's text after the press; empty when a code is sent
    QString code;   // the code the editor gets; empty when the key types
};

// Index 22 is left out because that key is hidden on this page. Key 10 is listed with the text it
// has when the minor setting is off, as it is in the rig expectKey builds.
const KeyCase kChordPage[] = {
    {0, "C", {}},  {1, "D", {}},   {2, "E", {}},    {3, "F", {}},    {4, "G", {}},
    {5, "A", {}},  {6, "B", {}},   {7, "♭", {}},    {8, "♯", {}},    {9, "+", {}},
    {10, "–", {}}, {11, "1", {}},  {12, "2", {}},   {13, "3", {}},   {14, "4", {}},
    {15, "5", {}}, {16, "6", {}},  {17, "7", {}},   {18, "9", {}},   {19, "ø", {}},
    {20, "o", {}}, {21, "∆", {}},  {23, "sus", {}}, {24, "add", {}}, {25, "alt", {}},
    {26, "/", {}}, {27, {}, "n"},  {28, {}, "%"},   {29, {}, "x"},   {30, {}, "open"},
    {31, {}, "s"}, {32, "W/", {}},
};

// All 33 keys, 0 to 32, send a code on this page, including key 22.
const KeyCase kSymbolPage[] = {
    {0, {}, "T22"},        {1, {}, "T32"},       {2, {}, "T24"},        {3, {}, "T34"},
    {4, {}, "T44"},        {5, {}, "T54"},       {6, {}, "T64"},        {7, {}, "T74"},
    {8, {}, "T38"},        {9, {}, "T58"},       {10, {}, "T68"},       {11, {}, "spaceY"},
    {12, {}, "U"},         {13, {}, "*i"},       {14, {}, "*A"},        {15, {}, "*B"},
    {16, {}, "*C"},        {17, {}, "*D"},       {18, {}, "*v"},        {19, {}, "T78"},
    {20, {}, "T98"},       {21, {}, "T12"},      {22, {}, "ending"},    {23, {}, "open"},
    {24, {}, "close"},     {25, {}, "open_dbl"}, {26, {}, "close_dbl"}, {27, {}, "open_rpt"},
    {28, {}, "close_rpt"}, {29, {}, "final"},    {30, {}, "Q"},         {31, {}, "S"},
    {32, {}, "f"},
};

// A key that types puts exactly its text at the field's insertion point (here after a
// root typed into an empty cell) and the editor reads the field as if typed by hand; a key
// that sends a code leaves the chart as the editor given that code directly would.
void expectKey(const KeyCase& key, bool symbolPage) {
    SCOPED_TRACE(::testing::Message() << (symbolPage ? "symbol" : "chord") << " key " << key.index);
    const QString chart = QStringLiteral("C7 F7 G7 ");
    const bool types = key.code.isEmpty();
    KeyboardRig rig(chart);
    if (symbolPage) {
        rig.turnPage();
    }
    // The twin gets the same chart, settling time and cursor cell as the rig, so a difference at
    // the end can come only from the way the input arrived.
    EditorWorld twin(chart);
    twin.clock.advance(200);
    // Both columns are blank cells: the chart reads as C7 in column 1, a blank in 2, F7 in 3, a
    // blank in 4 and G7 in 5.
    const int column = types ? 4 : 2;
    rig.world.moveTo(column, 1);
    twin.moveTo(column, 1);
    if (types) {
        // setText leaves the insertion point at the end, so key 7, for example, must turn "C" into
        // "C♭".
        rig.field.setText("C");
        rig.tap(key.index);
        EXPECT_EQ(rig.field.text(), "C" + key.typed);
        twin.type("C" + key.typed);
    } else {
        rig.tap(key.index);
        twin.editor->symbolButtonPressedWithCode(key.code);
        // Without this check, a code that the editor ignores would pass, since rig and twin would
        // then both keep the old chart.
        EXPECT_NE(rig.world.chart(), chart) << "the code changed nothing";
    }
    // Both clocks move by the same amount before the comparison, so work the editors have delayed
    // is equally far along in each.
    rig.world.clock.advance(200);
    twin.clock.advance(200);
    EXPECT_EQ(rig.world.chart(), twin.chart());
    EXPECT_EQ(rig.world.editor->fields().chordText, twin.editor->fields().chordText);
}

TEST(ChartEditorKeyboardKeys, EveryKeyOfBothPagesTypesOrSendsExactlyItsText) {
    for (const KeyCase& key : kChordPage) {
        expectKey(key, false);
    }
    for (const KeyCase& key : kSymbolPage) {
        expectKey(key, true);
    }
}

TEST(ChartEditorKeyboardKeys, TheMinorKeyFollowsTheSettingReadAtCreation) {
    for (const bool useM : {false, true}) {
        KeyboardRig rig("", useM);
        // Flipping the stored value after construction shows that the keyboard keeps what it read
        // first: with useM true the key still says "m" although the setting is now false.
        rig.world.defaults.setBool(kUseMForMinorKey, !useM);  // too late for this keyboard
        const QString minor = useM ? "m" : "–";
        EXPECT_EQ(rig.keyboard.characterKey(10)->text(), minor);
        rig.tap(0);
        rig.tap(10);
        EXPECT_EQ(rig.field.text(), "C" + minor);
    }
}

TEST(ChartEditorKeyboardKeys, TheHiddenKeyAndTheGapsBetweenKeysDoNothing) {
    KeyboardRig rig("C7 ");
    EXPECT_TRUE(rig.keyboard.characterKey(22)->isHidden());
    const QString shown = rig.field.text();
    rig.tap(22);
    // QRect::right() is the last pixel inside the key, so adding 3 gives the third pixel beyond
    // it, at the height of the key's centre.
    const QPoint between(rig.keyboard.characterKey(0)->geometry().right() + 3, rig.centreOf(0).y());
    QTest::mousePress(&rig.keyboard, Qt::LeftButton, {}, between);
    QTest::mouseRelease(&rig.keyboard, Qt::LeftButton, {}, between);
    EXPECT_EQ(rig.field.text(), shown);
    EXPECT_EQ(rig.clicks.size(), 0);
    EXPECT_EQ(rig.world.chart(), "C7 ");
}

TEST(ChartEditorKeyboardKeys, ASlideFromKeyToKeyPressesOnlyTheKeyItEndsOn) {
    KeyboardRig rig("");
    QTest::mousePress(&rig.keyboard, Qt::LeftButton, {}, rig.centreOf(0));
    EXPECT_TRUE(rig.keyboard.characterKey(0)->isDown());
    // The button is still held here, so the pressed look has to move along with the pointer while
    // nothing is typed until the release.
    QTest::mouseMove(&rig.keyboard, rig.centreOf(1));
    EXPECT_FALSE(rig.keyboard.characterKey(0)->isDown());
    EXPECT_TRUE(rig.keyboard.characterKey(1)->isDown());
    QTest::mouseRelease(&rig.keyboard, Qt::LeftButton, {}, rig.centreOf(1));
    EXPECT_EQ(rig.field.text(), "D");
    EXPECT_FALSE(rig.keyboard.characterKey(1)->isDown());
    EXPECT_EQ(rig.clicks.size(), 1);  // a click on touching, none on sliding
}

TEST(ChartEditorKeyboardKeys, TypingGoesToTheInsertionPoint) {
    KeyboardRig rig("");
    rig.field.setText("C7");
    // Puts the insertion point between "C" and "7", so a key that merely appended would give "C7♭"
    // and fail.
    rig.field.setCursorPosition(1);
    rig.tap(7);
    EXPECT_EQ(rig.field.text(), "C♭7");
    // The clock has not moved since the tap, so the editor must take over the new text at once.
    EXPECT_EQ(rig.world.editor->fields().chordText, "C♭7");
}

TEST(ChartEditorKeyboardFunctionKeys, HeldDeleteRepeatsAfterHalfASecondThenEveryTenth) {
    KeyboardRig rig("C7 F7 G7 ");
    rig.world.moveTo(3, 1);
    rig.field.setText("C-7");
    QTest::mousePress(rig.keyboard.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(rig.field.text(), "C-");
    // The checks sit on both sides of each deadline: the press deletes at 0 ms, the repeats come
    // at 500, 600 and 700 ms, and nothing may happen at 499 or 599.
    rig.world.clock.advance(499);
    EXPECT_EQ(rig.field.text(), "C-");
    rig.world.clock.advance(1);
    EXPECT_EQ(rig.field.text(), "C");
    rig.world.clock.advance(99);
    EXPECT_EQ(rig.field.text(), "C");
    rig.world.clock.advance(1);
    EXPECT_EQ(rig.field.text(), "");
    EXPECT_EQ(rig.world.editor->cursor(), (chart::EditorCellPosition{3, 1}));
    rig.world.clock.advance(100);  // the field is empty: the cursor goes left instead
    EXPECT_EQ(rig.world.editor->cursor(), (chart::EditorCellPosition{2, 1}));
    QTest::mouseRelease(rig.keyboard.deleteButton(), Qt::LeftButton);
    // Long enough for many more repeats, so a timer that outlived the release would move the
    // cursor on from column 2.
    rig.world.clock.advance(1000);
    EXPECT_EQ(rig.world.editor->cursor(), (chart::EditorCellPosition{2, 1}));
    // One click for the press and one for each of the three repeats, including the last, which
    // moved the cursor instead of deleting.
    EXPECT_EQ(rig.clicks.size(), 4);
}

TEST(ChartEditorKeyboardFunctionKeys, NextRepeatsWithAClickCursorLeftWithout) {
    struct Case {
        QPushButton* (ChartEditorKeyboard::*key)() const;
        int column;  // after the press, the first repeat and the second
        int clicks;
    };
    // From column 5, a press and two repeats make three steps: 6, 7, 8 to the right with a click
    // each, or 4, 3, 2 to the left in silence.
    const Case cases[] = {{&ChartEditorKeyboard::returnButton, 8, 3},
                          {&ChartEditorKeyboard::backButton, 2, 0}};
    for (const Case& c : cases) {
        KeyboardRig rig("C7 F7 G7 ");
        rig.world.moveTo(5, 1);
        QPushButton* key = (rig.keyboard.*c.key)();
        QTest::mousePress(key, Qt::LeftButton);
        // A single advance of 600 ms has to fire both repeats, the one due at 500 ms and the one
        // due at 600 ms.
        rig.world.clock.advance(600);
        QTest::mouseRelease(key, Qt::LeftButton);
        rig.world.clock.advance(1000);  // released: no more repeats
        EXPECT_EQ(rig.world.editor->cursor(), (chart::EditorCellPosition{c.column, 1}));
        EXPECT_EQ(rig.clicks.size(), c.clicks);
    }
}

TEST(ChartEditorKeyboardFunctionKeys, ShiftTogglesAlternateChordEntryAndShowsIt) {
    KeyboardRig rig("C7 ");
    QPushButton* shift = rig.keyboard.shiftButton();
    QTest::mouseClick(shift, Qt::LeftButton);
    // The editor's state and the button's checked look are compared after each click, because the
    // two could drift apart.
    EXPECT_TRUE(rig.world.editor->alternateChords());
    EXPECT_TRUE(shift->isChecked());
    QTest::mouseClick(shift, Qt::LeftButton);
    EXPECT_FALSE(rig.world.editor->alternateChords());
    EXPECT_FALSE(shift->isChecked());
    EXPECT_EQ(rig.clicks.size(), 2);
}

TEST(ChartEditorKeyboardFunctionKeys, UndoStepsBackOnceAndIsHarmlessWithNothingToUndo) {
    KeyboardRig rig("C7 F7 ");
    QTest::mouseClick(rig.keyboard.undoButton(), Qt::LeftButton);
    EXPECT_EQ(rig.world.chart(), "C7 F7 ");
    EXPECT_FALSE(rig.world.editor->fields().saveEnabled);
    rig.turnPage();
    rig.tap(29);  // final bar line
    rig.world.clock.advance(200);
    // Stops the test if the key changed nothing, since the undo check below would then pass
    // without undoing anything.
    ASSERT_NE(rig.world.chart(), "C7 F7 ");
    QTest::mouseClick(rig.keyboard.undoButton(), Qt::LeftButton);
    EXPECT_EQ(rig.world.chart(), "C7 F7 ");
    // Saving stays enabled after the undo, even though the text equals the one the editor opened
    // with.
    EXPECT_TRUE(rig.world.editor->fields().saveEnabled);
    EXPECT_EQ(rig.clicks.size(), 4);  // undo, page, key, undo
}

TEST(ChartEditorKeyboardFunctionKeys, ThePageKeySwitchesPagesAndNamesTheOtherOne) {
    KeyboardRig rig("");
    EXPECT_TRUE(rig.keyboard.chordMode());
    EXPECT_EQ(rig.keyboard.spaceButton()->text(), "symbols");
    EXPECT_EQ(rig.keyboard.characterKey(0)->text(), "C");
    rig.turnPage();
    EXPECT_FALSE(rig.keyboard.chordMode());
    EXPECT_EQ(rig.keyboard.spaceButton()->text(), "chords");
    // Keys on the symbol page show an icon in place of text, so the old caption has to be cleared
    // as well.
    EXPECT_EQ(rig.keyboard.characterKey(0)->text(), "");
    EXPECT_FALSE(rig.keyboard.characterKey(0)->icon().isNull());
    EXPECT_FALSE(rig.keyboard.characterKey(22)->isHidden());
    rig.turnPage();
    EXPECT_TRUE(rig.keyboard.chordMode());
    EXPECT_EQ(rig.keyboard.spaceButton()->text(), "symbols");
    EXPECT_TRUE(rig.keyboard.characterKey(22)->isHidden());
    EXPECT_EQ(rig.clicks.size(), 2);
}

TEST(ChartEditorKeyboardFunctionKeys, AbcHandsOverToTheScreenWithoutAClick) {
    KeyboardRig rig("");
    QTest::mouseClick(rig.keyboard.abcButton(), Qt::LeftButton);
    // The keyboard only emits its signal here; what follows the press is left to whoever listens.
    EXPECT_EQ(rig.abcPresses.size(), 1);
    EXPECT_EQ(rig.clicks.size(), 0);
}

TEST(ChartEditorKeyboardFunctionKeys, KeysWithoutAnEditorOrFieldDoNothingHarmful) {
    KeyboardRig rig("C7 ");
    rig.keyboard.setEditor(nullptr);
    rig.keyboard.setTextView(nullptr);
    rig.tap(0);
    // The page key comes last, so that the tap on key 4 after the loop meets the symbol page,
    // where the key sends a code and needs the editor, while the tap on key 0 before it needed the
    // field.
    for (QPushButton* key :
         {rig.keyboard.shiftButton(), rig.keyboard.undoButton(), rig.keyboard.returnButton(),
          rig.keyboard.backButton(), rig.keyboard.deleteButton(), rig.keyboard.spaceButton()}) {
        QTest::mouseClick(key, Qt::LeftButton);
    }
    rig.tap(4);
    // Gives any repeat started by the delete, return or back key time to fire without an editor.
    rig.world.clock.advance(1000);
    EXPECT_FALSE(rig.keyboard.shiftButton()->isChecked());
    EXPECT_EQ(rig.world.chart(), "C7 ");
}

// The tablet margins: above the rows, between them, at the sides and below, by the
// orientation of the screen.
TEST(ChartEditorKeyboardLayout, RowsKeepTheMarginsOfTheScreensOrientation) {
    KeyboardRig rig("");
    rig.keyboard.updateConstraintsToLandscape(false);  // the flag is not what counts
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // A square screen counts as portrait here, because the width must be strictly greater.
    const bool landscape = screen.width() > screen.height();
    const int top = landscape ? 8 : 5;
    const int divider = landscape ? 8 : 5;
    const int side = landscape ? 5 : 4;
    const int bottom = landscape ? 8 : 6;
    const QRect first = rig.keyboard.characterKey(0)->geometry();
    const QRect second = rig.keyboard.characterKey(11)->geometry();
    const QRect rowEnd = rig.keyboard.characterKey(10)->geometry();
    const QRect last = rig.keyboard.characterKey(31)->geometry();
    EXPECT_EQ(first.top(), top);
    EXPECT_EQ(first.left(), side);
    EXPECT_EQ(second.left(), side);
    // QRect::bottom() and right() name the last pixel inside, hence the extra 1: a row ending at
    // pixel 44 and the next starting at 50 leave 50 - 44 - 1 = 5 pixels. The tolerance of one
    // pixel allows for rounding when the space is divided among the keys.
    EXPECT_NEAR(second.top() - first.bottom() - 1, divider, 1);
    EXPECT_NEAR(rig.keyboard.width() - rowEnd.right() - 1, side, 1);
    EXPECT_NEAR(rig.keyboard.height() - last.bottom() - 1, bottom, 1);
}

// Every key image draws something inside its key.
TEST(ChartEditorKeyboardImages, EveryImageNameHasArtwork) {
    // These two names are added by hand to the ones listed in keyImageNames().
    QStringList names = {"cursor_left", "undo"};
    for (const auto& [code, image] : keyImageNames()) {
        names.append(image);
    }
    for (const QString& name : names) {
        const QImage image = keyboardKeyImage(name, {40, 40}, 2);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only pixels more than about half opaque count, so faint edges or a nearly
                // transparent image do not pass for artwork.
                inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 40) << name.toStdString();
    }
    // An unknown name must give a null image, which is what lets the null check above catch a name
    // without artwork.
    EXPECT_TRUE(keyboardKeyImage("no_such_key", {40, 40}, 2).isNull());
}

// Both pages, written next to the tests for a look.
TEST(ChartEditorKeyboardImages, ScreenshotOfBothPages) {
    KeyboardRig rig("");
    rig.keyboard.show();
    const QString dir = QStringLiteral(ZORVI_BINARY_DIR) + "/screenshots";
    // QImage::save does not create missing directories, so the folder has to exist first.
    QDir().mkpath(dir);
    const QImage chords = rig.keyboard.grab().toImage();
    rig.turnPage();
    const QImage symbols = rig.keyboard.grab().toImage();
    // Images of different sizes are unequal anyway, so equal sizes are required first to make the
    // next check speak about what the pages show.
    ASSERT_EQ(chords.size(), symbols.size());
    EXPECT_NE(chords, symbols);
    EXPECT_TRUE(chords.save(dir + "/chart_editor_keyboard_chords.png"));
    EXPECT_TRUE(symbols.save(dir + "/chart_editor_keyboard_symbols.png"));
}

}  // namespace
}  // namespace ui::editor
