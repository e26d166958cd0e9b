/*
 * Tests the song info screen and the screens it pushes: key signature, style list and custom
 * style. They edit a copy of the song: the pushed screens write into that copy, Done checks the
 * title and hands the result to the editor, and Save then writes the editor's song to the book.
 * Tests built on InfoRig follow that path through the real fields; the others give a screen a
 * local song, or call the cleaning function directly. Some changes reach the book without waiting
 * for Save: a forgotten player style, a new custom style and the new title of a trashed namesake.
 */
#include <gtest/gtest.h>

#include "editor_screen_world.h"
#include "editor_test_support.h"
#include "library/library_keys.h"
#include "ui/editor/custom_style_vc.h"
#include "ui/editor/edit_info_tvc.h"
#include "ui/editor/info_text_rules.h"
#include "ui/editor/key_signature_editor_vc.h"
#include "ui/editor/labeled_text_field_cell.h"
#include "ui/editor/style_selector_tvc.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/song/song_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

namespace ui::editor {
namespace {

using testing::EditorScreenWorld;

// The editor on "Blue Tune" with its info screen open over it.
struct InfoRig {
    // The accessors below dereference the info sheet, so they may be used only while it is open.
    // After an accepted Done or a Cancel, press the info button and settle again before touching
    // info() or its fields.
    explicit InfoRig(const QString& title = "Blue Tune") {
        world.openTitled(title);
        world.screen->editInfoButtonPressed();
        world.settle();
    }
    // The info screen is the root of its stack, so this still finds it while a key or style screen
    // is pushed on top; those are reached through stack().topScreen().
    EditInfoTVC& info() const {
        return *qobject_cast<EditInfoTVC*>(
            world.screen->infoSheet()->navigationController().rootScreen());
    }
    platform::NavigationController& stack() const {
        return world.screen->infoSheet()->navigationController();
    }
    QLineEdit& titleField() const { return info().titleCell().rightTextField(); }
    QLineEdit& composerField() const { return info().composerCell().rightTextField(); }
    // Clears the field first, so an empty text leaves it truly empty instead of untouched.
    void retype(QLineEdit& field, const QString& text) {
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        if (text.isEmpty()) {
            return;
        }
        // Typed by the user's input method: the whole text in one go.
        QInputMethodEvent typed;
        // A single commit hands the field the whole string at once, so length limits and refused
        // characters are tested on a long text and not key by key.
        typed.setCommitString(text);
        QApplication::sendEvent(&field, &typed);
    }
    model::Song song() const { return world.screen->song(); }

    // Mutable lets the const accessors above reach the world as non-const.
    mutable EditorScreenWorld world;
};

TEST(SongInfo, OpensOnTheSongWithSaveOnAndAnUndoStep) {
    InfoRig rig;
    EXPECT_TRUE(rig.world.screen->saveAction().isEnabled());
    EXPECT_TRUE(rig.world.screen->editor().canUndo());
    EXPECT_EQ(rig.info().title(), "Info");
    EXPECT_EQ(rig.titleField().text(), "Blue Tune");
    EXPECT_EQ(rig.composerField().text(), "Jane Doe");  // stored "Doe Jane", shown flipped
    EXPECT_EQ(rig.info().styleRow().accessibleDescription(), "Medium Swing");
    EXPECT_EQ(rig.info().keyRow().accessibleDescription(), "C");
}

// What the title and composer fields store on Done, read at Done itself: nothing typed
// just before is lost.
TEST(SongInfo, TitlesAndComposersAsStored) {
    // 90 characters against a limit of 80: the "b" and the last nine of the 89 "a"s are cut.
    const QString ninety = QString(89, u'a') + "b";
    // The "e" is the 80th code unit and its combining accent the 81st. A plain cut at 80 would
    // strip the accent, so the expected title is 81 units long: the accent stays and "tail" goes.
    const QString accentAtTheCut = QString(79, u'x') + QStringLiteral("e\u0301") + "tail";
    struct Case {
        const char* name;
        // A {} in the table makes a null string and "" an empty one that is not null; only the
        // second goes through retype and clears the field.
        QString title;  // typed; null: not touched
        QString composer;
        QString storedTitle;
        QString storedComposer;
    };
    const Case cases[] = {
        {"article", "The Song", {}, "Song, The", "Doe Jane"},
        {"two-word composer flips", {}, "Jane Roe", "Blue Tune", "Roe Jane"},
        {"three words stay", {}, "Jane Q Roe", "Blue Tune", "Jane Q Roe"},
        {"long title", ninety, {}, ninety.left(80), "Doe Jane"},
        {"accent stays whole", accentAtTheCut, {}, accentAtTheCut.left(81), "Doe Jane"},
        {"long composer", {}, QString(70, u'c'), "Blue Tune", QString(60, u'c')},
        {"empty title keeps the old", "", {}, "Blue Tune", "Doe Jane"},
        {"empty composer keeps the old", {}, "", "Blue Tune", "Doe Jane"},
        {"refused characters", "A/B=C", {}, "ABC", "Doe Jane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so a field left alone still expects "Blue Tune" or "Doe Jane".
        InfoRig rig;
        if (!c.title.isNull()) {
            rig.retype(rig.titleField(), c.title);
        }
        if (!c.composer.isNull()) {
            rig.retype(rig.composerField(), c.composer);
        }
        rig.info().doneAction();  // at once: no delay for the fields to be copied
        EXPECT_EQ(rig.song().title, c.storedTitle);
        EXPECT_EQ(rig.song().composer, c.storedComposer);
    }
}

TEST(SongInfo, APastedTitleLosesTheRefusedCharacters) {
    InfoRig rig;
    QGuiApplication::clipboard()->setText("A/B \"live\" & <more>");
    rig.titleField().selectAll();
    rig.titleField().paste();
    // The slash, quotes, ampersand and angle brackets go but the spaces stay, which is why two
    // spaces stand where "&" was.
    EXPECT_EQ(rig.titleField().text(), "AB live  more");
}

TEST(SongInfo, AnotherSongsTitleIsRefusedAndTheScreenStays) {
    InfoRig rig;
    rig.retype(rig.titleField(), "Other Song");
    rig.info().doneAction();
    EXPECT_NE(rig.world.screen->infoSheet(), nullptr);
    EXPECT_EQ(rig.song().title, "Blue Tune");
    EXPECT_EQ(platform::ProgressOverlay::of(&rig.info()).status(), "This name is already in use");
    rig.retype(rig.titleField(), "Blue Tune Two");
    rig.info().doneAction();
    rig.world.settle();
    EXPECT_EQ(rig.world.screen->infoSheet(), nullptr);
    EXPECT_EQ(rig.song().title, "Blue Tune Two");
    // Nothing has been saved yet, so the book still holds the song as "Blue Tune". The editor
    // keeps that title for the save to come.
    EXPECT_EQ(rig.world.screen->editor().titleHasChangedFrom(), "Blue Tune");

    // Back to the title it was opened with: allowed, it is this song's own.
    rig.world.screen->editInfoButtonPressed();
    rig.world.settle();
    rig.retype(rig.titleField(), "Blue Tune");
    rig.info().doneAction();
    EXPECT_EQ(rig.song().title, "Blue Tune");
}

// Done alone settles this clash, with no Save: the trashed song gives up its title but stays in
// the trash.
TEST(SongInfo, ATrashedNamesakeMakesRoom) {
    InfoRig rig;
    ASSERT_TRUE(rig.world.book->trashSong("Other Song"));
    rig.retype(rig.titleField(), "Other Song");
    rig.info().doneAction();
    EXPECT_EQ(rig.song().title, "Other Song");
    EXPECT_FALSE(rig.world.book->trashedSongs().contains("Other Song"));
    EXPECT_EQ(rig.world.book->trashedSongs().size(), 1);  // under another title
}

TEST(SongInfo, ARenameIsSavedUnderTheNewTitleEverywhere) {
    InfoRig rig;
    ASSERT_TRUE(rig.world.book->createPlaylist("Gig"));
    ASSERT_TRUE(rig.world.book->addSongToPlaylist("Gig", "Blue Tune"));
    rig.retype(rig.titleField(), "Green Tune");
    rig.info().doneAction();
    // Done changes only the editor's song; it takes Save to rename the entry in the book and in
    // its playlists.
    rig.world.screen->saveButtonPressed();
    EXPECT_TRUE(rig.world.book->containsSong("Green Tune"));
    EXPECT_FALSE(rig.world.book->containsSong("Blue Tune"));
    EXPECT_EQ(*rig.world.book->playlist("Gig"), QStringList{"Green Tune"});
}

TEST(SongInfo, CancelDropsTheCopyAndUndoRevertsADone) {
    InfoRig rig;
    rig.retype(rig.titleField(), "Changed");
    rig.info().cancelAction();
    EXPECT_EQ(rig.song().title, "Blue Tune");

    rig.world.screen->editInfoButtonPressed();
    rig.world.settle();
    rig.retype(rig.titleField(), "Changed");
    rig.info().doneAction();
    ASSERT_EQ(rig.song().title, "Changed");
    // One undo takes back the whole visit to the info screen.
    ASSERT_TRUE(rig.world.screen->editor().undo());
    EXPECT_EQ(rig.song().title, "Blue Tune");
}

// The chart's header shows what Done gave the song (and Save keeps it); an undo of the
// Done brings the old header back.
TEST(SongInfo, DoneShowsTheNewTitleComposerAndStyleInTheChartsHeader) {
    InfoRig rig;
    rig.retype(rig.titleField(), "The Green Tune");
    rig.retype(rig.composerField(), "Rick Roe");
    // Set straight on the copy, skipping the style screen. Done reads the title and composer from
    // their fields but takes the style from here.
    rig.info().editedSong().style = "Bossa Nova";
    rig.info().doneAction();
    rig.world.settle();
    // Held by reference through Done, Save and undo, so the checks below read the same view after
    // each change.
    const song::SongView& view = rig.world.screen->songView();
    EXPECT_EQ(view.song().titleWithArticleInTheFront(), "The Green Tune");
    EXPECT_EQ(view.song().composer, "Roe Rick");
    EXPECT_EQ(view.song().style, "Bossa Nova");
    rig.world.screen->saveButtonPressed();
    rig.world.settle();
    EXPECT_EQ(view.song().title, "Green Tune, The");
    // Saving does not clear the undo history: the step from before the save can still be taken
    // back.
    ASSERT_TRUE(rig.world.screen->editor().undo());
    EXPECT_EQ(view.song().title, "Blue Tune");
    EXPECT_EQ(view.song().composer, "Doe Jane");
    EXPECT_EQ(view.song().style, "Medium Swing");
}

// Set only changes the key; Set and Transpose moves the chords (slash basses too) by the
// distance of the two signatures, and does nothing between relative keys.
TEST(KeySignature, SetAndSetAndTranspose) {
    struct Case {
        const char* name;
        QString from;
        // Row in the key wheel for the chosen mode: in major 0 is C, 2 is D and 5 is F; in minor 4
        // is E.
        int row;
        bool minor;
        bool transpose;
        QString key;
        QString chart;
    };
    // The same chords serve every starting key, since only the distance between the keys counts.
    // From C to D, G7/B becomes A7/C#; from Bb to F, five semitones down, it becomes D7/F#. From C
    // to E minor the chords move as from C to G, not as from C to E.
    const QString chart = "[T44C^7 A-7/C |D-7/F G7/B Z ";
    const Case cases[] = {
        {"set", "C", 2, false, false, "D", chart},
        {"up a tone", "C", 2, false, true, "D", "[T44D^7 B-7/D |E-7/G A7/C# Z "},
        {"Bb to F is down a fourth", "Bb", 5, false, true, "F", "[T44G^7 E-7/G |A-7/C D7/F# Z "},
        {"relative minor: nothing", "A-", 0, false, true, "A-", chart},
        {"relative minor, set", "A-", 0, false, false, "C", chart},
        {"E minor is G's signature", "C", 4, true, true, "E-", "[T44G^7 E-7/G |A-7/C D7/F# Z "},
        {"its own key", "C", 0, false, true, "C", chart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::Song song;
        song.keySignature = c.from;
        song.chordProgression = chart;
        // The plain root screen gives the editor something to go back to: the depth is 2 after the
        // push and must be 1 after either action, even when transposing changes nothing.
        platform::NavigationController stack(new platform::Screen);
        auto* screen = new KeySignatureEditorVC(song);
        stack.push(screen);
        // The mode comes first because it decides which list of keys the row below is counted in.
        screen->modeWheel().setCurrentRow(c.minor ? 1 : 0);
        screen->keyWheel().setCurrentRow(c.row);
        if (c.transpose) {
            screen->transposeAction();
        } else {
            screen->saveAction();
        }
        EXPECT_EQ(song.keySignature, c.key);
        EXPECT_EQ(song.chordProgression, c.chart);
        EXPECT_EQ(stack.depth(), 1);
    }
}

TEST(KeySignature, OpensOnTheStoredKeyAndItsModesNames) {
    model::Song song;
    // The trailing dash marks minor. It selects the mode row and is left off the wheel, which
    // shows only "F#".
    song.keySignature = "F#-";
    KeySignatureEditorVC screen(song);
    EXPECT_EQ(screen.modeWheel().currentRow(), 1);
    EXPECT_EQ(screen.keyWheel().currentItem()->text(), "F#");
    // The change of mode keeps the pitch but takes the major list's spelling, so F# turns into Gb.
    screen.modeWheel().setCurrentRow(0);
    EXPECT_EQ(screen.keyWheel().currentItem()->text(), "Gb");
    EXPECT_EQ(screen.chosenKey(), "Gb");
}

// A key in neither list (from an imported song) is shown as stored and kept by Set.
TEST(KeySignature, AnUnlistedKeyIsShownAndKept) {
    for (const QString key : {"C#", "Db-"}) {
        SCOPED_TRACE(key.toStdString());
        model::Song song;
        song.keySignature = key;
        song.chordProgression = "[C7 ";
        KeySignatureEditorVC screen(song);
        EXPECT_EQ(screen.keyWheel().currentItem()->text(), key.startsWith("Db") ? "Db" : "C#");
        EXPECT_EQ(screen.chosenKey(), key);
        screen.saveAction();
        EXPECT_EQ(song.keySignature, key);
        // The chosen key is now the stored one, so the distance is zero and the chord must not
        // move.
        screen.transposeAction();
        EXPECT_EQ(song.chordProgression, "[C7 ");
    }
}

TEST(KeySignature, DoneOfTheInfoScreenRebuildsTheTransposedGrid) {
    InfoRig rig;
    rig.info().openKey();
    auto* key = qobject_cast<KeySignatureEditorVC*>(rig.stack().topScreen());
    ASSERT_NE(key, nullptr);
    key->keyWheel().setCurrentRow(2);
    key->transposeAction();
    // The row already shows the new key before Done, because the key screen writes into the copy
    // the info screen holds.
    EXPECT_EQ(rig.info().keyRow().accessibleDescription(), "D");
    rig.info().doneAction();
    EXPECT_EQ(rig.song().keySignature, "D");
    // Everything is a tone up from the opening chart, the bass included: D-7/G becomes E-7/A.
    EXPECT_EQ(rig.world.chart(), "[T44D^7   |B-7   |E-7/A   |A7   Z ");
    EXPECT_EQ(rig.world.screen->mainTextField().text(), "D∆7");
}

TEST(StyleSelector, AChosenStyleIsCheckedForgetsThePlayerStyleAndGoesBack) {
    InfoRig rig;
    ::library::SongBook& book = *rig.world.book;
    const QString styleKey = QString(::library::keys::kPlayerStyle);
    // The empty last argument means the setting belongs to the song outside any playlist.
    book.setPlayerSetting(styleKey, QString("Bossa Nova"), "Blue Tune", {});
    rig.info().openStyles();
    auto* styles = qobject_cast<StyleSelectorTVC*>(rig.stack().topScreen());
    ASSERT_NE(styles, nullptr);
    const QAbstractItemModel& rows = *styles->table().model();
    // One row for each style in the book, in the book's order, plus "Custom" at the end. That
    // order lets an index into songStyles() serve as a row.
    ASSERT_EQ(rows.rowCount(), book.songStyles().size() + 1);
    EXPECT_EQ(rows.index(rows.rowCount() - 1, 0).data().toString(), "Custom");
    EXPECT_EQ(rows.index(styles->checkedRow(), 0).data().toString(), "Medium Swing");

    const int bossa = static_cast<int>(book.songStyles().indexOf("Bossa Nova"));
    styles->chooseStyle(bossa);
    EXPECT_EQ(rig.info().editedSong().style, "Bossa Nova");
    EXPECT_FALSE(book.playerSetting(styleKey, "Blue Tune", {}).has_value());
    // Going back is delayed: after the first wait the check mark has moved but the list is still
    // on the stack, and only after the second is it gone. Shortening or merging the waits would
    // lose one of the two checks.
    rig.world.settle(300);
    EXPECT_EQ(styles->checkedRow(), bossa);
    EXPECT_EQ(rig.stack().depth(), 2);
    rig.world.settle(300);
    EXPECT_EQ(rig.stack().depth(), 1);
    rig.info().doneAction();
    EXPECT_EQ(rig.song().style, "Bossa Nova");
}

TEST(StyleSelector, ThePlayerStyleIsForgottenInTheEditorsPlaylistOnly) {
    EditorScreenWorld world;
    ::library::SongBook& book = *world.book;
    const QString styleKey = QString(::library::keys::kPlayerStyle);
    ASSERT_TRUE(book.createPlaylist("Gig"));
    ASSERT_TRUE(book.addSongToPlaylist("Gig", "Blue Tune"));
    // The same style is stored twice, for the song within "Gig" and for the song on its own, so
    // the test can tell which of the two is forgotten.
    book.setPlayerSetting(styleKey, QString("Bossa Nova"), "Blue Tune", "Gig");
    book.setPlayerSetting(styleKey, QString("Bossa Nova"), "Blue Tune", {});
    model::Song copy = *book.song("Blue Tune");
    // Declared before the screen that receives it, as the copy is, so both outlive it.
    platform::Scheduler scheduler(world.clock);
    StyleSelectorTVC styles(copy, QString("Gig"), book, scheduler);
    styles.chooseStyle(0);
    EXPECT_FALSE(book.playerSetting(styleKey, "Blue Tune", "Gig").has_value());
    EXPECT_TRUE(book.playerSetting(styleKey, "Blue Tune", {}).has_value());
}

TEST(CustomStyle, TheCleaningRules) {
    const QString fifty = QString(50, u's');
    struct Case {
        QString typed;
        QString saved;
    };
    // Refused characters vanish but the spaces around them stay, so "funk / soul" keeps two spaces
    // in the middle while the outer ones are trimmed. Words get a capital, letters after a digit
    // turn small ("8Ths" to "8ths"), and 50 letters are cut to 40. Text with nothing left comes
    // out empty.
    const Case cases[] = {
        {"70S rock", "70s Rock"},
        {"even 8Ths", "Even 8ths"},
        {"bossa <nova>", "Bossa Nova"},
        {"  funk / soul  ", "Funk  Soul"},
        {"\"swing\" & +more@", "Swing  More"},
        {"   ", ""},
        {"==//", ""},
        {fifty, "S" + QString(39, u's')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanedCustomStyle(c.typed), c.saved) << c.typed.toStdString();
    }
}

TEST(CustomStyle, ATypedStyleJoinsTheListOnceAndAnEmptyOneChangesNothing) {
    InfoRig rig;
    ::library::SongBook& book = *rig.world.book;
    const QString styleKey = QString(::library::keys::kPlayerStyle);
    rig.info().openStyles();
    auto* styles = qobject_cast<StyleSelectorTVC*>(rig.stack().topScreen());
    ASSERT_NE(styles, nullptr);
    styles->openCustom();
    auto* custom = qobject_cast<CustomStyleVC*>(rig.stack().topScreen());
    ASSERT_NE(custom, nullptr);
    // Set only now, with the custom screen already open, so its disappearance below is due to
    // saving the typed style.
    book.setPlayerSetting(styleKey, QString("Bossa Nova"), "Blue Tune", {});
    QTest::keyClicks(&custom->inputField(), "70S rock");
    QTest::keyClick(&custom->inputField(), Qt::Key_Return);
    EXPECT_EQ(rig.info().editedSong().style, "70s Rock");
    EXPECT_EQ(book.songStyles().count("70s Rock"), 1);
    EXPECT_FALSE(book.playerSetting(styleKey, "Blue Tune", {}).has_value());
    EXPECT_EQ(rig.stack().topScreen(), styles);
    // The row is looked up again through the model, since the new style has made the list longer.
    EXPECT_EQ(styles->table().model()->index(styles->checkedRow(), 0).data().toString(),
              "70s Rock");

    styles->openCustom();
    // The earlier custom screen has left the stack, so the pointer must be taken again from the
    // top.
    custom = qobject_cast<CustomStyleVC*>(rig.stack().topScreen());
    QTest::keyClicks(&custom->inputField(), "70s Rock");
    custom->saveAction();
    EXPECT_EQ(book.songStyles().count("70s Rock"), 1);
    styles->openCustom();
    custom = qobject_cast<CustomStyleVC*>(rig.stack().topScreen());
    // Two spaces clean to an empty style: the song keeps "70s Rock", yet the screen still closes.
    QTest::keyClicks(&custom->inputField(), "  ");
    custom->saveAction();
    EXPECT_EQ(rig.info().editedSong().style, "70s Rock");
    EXPECT_EQ(rig.stack().topScreen(), styles);
}

}  // namespace
}  // namespace ui::editor
