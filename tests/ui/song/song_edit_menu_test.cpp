/*
 * Drives the song screen's edit menu through its action sheets and checks what each choice does,
 * and when. A test puts a song on the screen, presses the edit button and picks an item by
 * dismissing the sheet with that item's index. Edit, Duplicate and the templates end in a signal
 * from the menus. Removal and trashing run in delayed steps instead, which the tests follow by
 * advancing the fixture's clock to just before a step and then onto it. Where the playing state
 * matters, setBusy() comes before the action under test, so that its effect shows.
 */
#include <QSignalSpy>

#include "song_menus_fixture.h"
#include "ui/events/interface_notifications.h"
#include "ui/library/new_song_templates.h"
#include "ui/song/song_edit_menu.h"

namespace ui::song {
namespace {

using testing::SongMenusFixture;

class SongEditMenuTest : public SongMenusFixture {};

TEST_F(SongEditMenuTest, TheSheetOffersRemovalOnlyInAUserPlaylist) {
    struct Case {
        const char* name;
        bool fromPlaylist;
        QStringList items;
    };
    const Case cases[] = {
        {"user playlist",
         true,
         {"Edit", "Duplicate", "New Song", "Remove from Playlist", "Move to Trash", "Cancel"}},
        {"main library", false, {"Edit", "Duplicate", "New Song", "Move to Trash", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromPlaylist) {
            showFromPlaylist("Autumn Leaves", "Gigs");
        } else {
            showFromLibrary("Autumn Leaves");
        }
        screen->setBusy();
        menus->editButtonPressed();
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->title(), "Autumn Leaves");
        EXPECT_EQ(items(), c.items);
        EXPECT_TRUE(sheet()->isShown());
        expectClearedForAMenu();
    }
}

TEST_F(SongEditMenuTest, TheSheetIsTitledWithTheArticleInFront) {
    showFromLibrary("Example, The");
    menus->editButtonPressed();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->title(), "The Example");
}

TEST_F(SongEditMenuTest, ABlankScreenGoesStraightToTheTemplates) {
    screen->song = model::Song{};
    menus->editButtonPressed();
    // The templates are looked for only after a turn, unlike the edit sheet, which the other tests
    // find straight after the press.
    turn();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->title(), "New Song");
    EXPECT_EQ(items(), (QStringList{"Blank", "32 Bars (AABA)", "32 Bars (ABAC)", "48 Bars",
                                    "96 Bars", "Cancel"}));
}

TEST_F(SongEditMenuTest, NothingOpensWhileADiagramShowsItsDetails) {
    showFromLibrary("Solar");
    screen->detailsShowing = true;
    screen->setBusy();
    menus->editButtonPressed();
    menus->shareButtonPressed();
    EXPECT_EQ(sheet(), nullptr);
    // setBusy() ran before both presses, so a refused press must leave the band, tray, strips and
    // bar array as they were.
    EXPECT_TRUE(screen->bandPlaying && screen->trayOpen && screen->stripsShown &&
                screen->barArrayKept);
}

TEST_F(SongEditMenuTest, AnOpenSheetClosesAsCancelledBeforeTheNextOpens) {
    showFromLibrary("Solar");
    menus->shareButtonPressed();
    // A QPointer turns null if the sheet is deleted when the next one opens; the spy keeps its
    // records either way.
    QPointer<platform::ActionSheet> first = sheet();
    ASSERT_TRUE(first);
    QSignalSpy chosen(first.data(), &platform::ActionSheet::itemChosen);
    menus->editButtonPressed();
    ASSERT_EQ(chosen.size(), 1);
    // -1 is the index a cancelled sheet reports, not a position among its items.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), -1);
    EXPECT_NE(sheet(), first.data());
    EXPECT_EQ(sheet()->itemTitle(0), "Edit");
}

TEST_F(SongEditMenuTest, EditAndDuplicateStopTheBandAndAskForTheEditor) {
    struct Case {
        const char* item;
        bool fromPlaylist;
        QString title;  // of the song handed to the editor
        bool duplicate;
        std::optional<QString> playlist;
    };
    const Case cases[] = {
        {"Edit", false, "My Tune", false, std::nullopt},
        {"Edit", true, "My Tune", false, QString("Gigs")},
        // "My Tune 1" is taken: the duplicate is numbered on.
        {"Duplicate", false, "My Tune 2", true, std::nullopt},
    };
    book->addSongToPlaylist("Gigs", "My Tune");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.fromPlaylist ? " in a playlist" : ""));
        if (c.fromPlaylist) {
            showFromPlaylist("My Tune", "Gigs");
        } else {
            showFromLibrary("My Tune");
        }
        QSignalSpy edits(menus.get(), &SongMenus::editRequested);
        menus->editButtonPressed();
        // Called after the sheet has opened, since opening it already changes the screen's state;
        // what is checked below is then the effect of the choice alone.
        screen->setBusy();
        const int index = static_cast<int>(items().indexOf(c.item));
        sheet()->dismissWithIndex(index);
        expectOnlyTheBandStopped("My Tune");
        EXPECT_TRUE(edits.isEmpty());  // on the next turn, once the menu has gone
        turn();
        ASSERT_EQ(edits.size(), 1);
        // The signal carries the song, whether it is a duplicate, and the playlist it was shown
        // from, if any. A duplicate gets a new title but keeps the chart of "My Tune".
        const auto song = edits.at(0).at(0).value<model::Song>();
        EXPECT_EQ(song.title, c.title);
        EXPECT_EQ(song.chordProgression, book->song("My Tune")->chordProgression);
        EXPECT_EQ(edits.at(0).at(1).toBool(), c.duplicate);
        EXPECT_EQ(edits.at(0).at(2).value<std::optional<QString>>(), c.playlist);
    }
}

TEST_F(SongEditMenuTest, ATemplateStopsTheBandAndAsksForANewSong) {
    showFromLibrary("Solar");
    QSignalSpy created(menus.get(), &SongMenus::newSongRequested);
    menus->editButtonPressed();
    choose("New Song");
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->title(), "New Song");
    EXPECT_TRUE(sheet()->isShown());
    screen->setBusy();
    choose("32 Bars (ABAC)");
    expectOnlyTheBandStopped("Solar");
    ASSERT_EQ(created.size(), 1);
    // The sheet's items line up with the templates: "Blank" is 0 and "32 Bars (AABA)" is 1, so "32
    // Bars (ABAC)" is 2.
    EXPECT_EQ(created.at(0).at(0).toString(), ::ui::library::newSongTemplates().at(2).chart);
}

TEST_F(SongEditMenuTest, RemovalStopsFirstThenTurnsThePageThenRemoves) {
    showFromPlaylist("Autumn Leaves", "Gigs");
    screen->instantiatePlayer();
    menus->editButtonPressed();
    screen->setBusy();
    sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Remove from Playlist")));
    // The band stops before anything else.
    expectOnlyTheBandStopped("Autumn Leaves");
    // The page turns 200 ms after the choice, so 199 and then 1 land on either side of the turn.
    clock.advance(199);
    EXPECT_EQ(screen->song.title, "Autumn Leaves");
    clock.advance(1);
    EXPECT_EQ(screen->song.title, "Solar");
    EXPECT_FALSE(screen->changedSongWhilePlaying);
    // At the turn the song is still listed. The second step, at 400 ms, takes it off the playlist,
    // while the library keeps it.
    EXPECT_TRUE(book->playlist("Gigs")->contains("Autumn Leaves"));
    clock.advance(200);
    EXPECT_EQ(*book->playlist("Gigs"), (QStringList{"Solar", "Doxy"}));
    EXPECT_TRUE(book->containsSong("Autumn Leaves"));
    EXPECT_FALSE(book->isTrashed("Autumn Leaves"));
}

TEST_F(SongEditMenuTest, RemovalPagesBackAtTheEndAndBlanksTheOnlySong) {
    struct Case {
        const char* name;
        const char* playlist;
        const char* title;
        QString shownAtOnce;  // the song shown once the band has stopped ("": none)
        QString shownAtTurn;  // at 0.2 s
        QStringList left;
    };
    // Gigs holds Autumn Leaves, Solar and Doxy in that order. Doxy has no next song, so the page
    // goes back to Solar. Solar is alone in Practice, so the screen goes blank as the band stops
    // and is still blank at 200 ms.
    const Case cases[] = {
        {"last song", "Gigs", "Doxy", "Doxy", "Solar", {"Autumn Leaves", "Solar"}},
        {"only song", "Practice", "Solar", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showFromPlaylist(c.title, c.playlist);
        menus->editButtonPressed();
        screen->setBusy();
        sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Remove from Playlist")));
        EXPECT_FALSE(screen->bandPlaying);
        EXPECT_EQ(screen->song.title, c.shownAtOnce);
        clock.advance(200);
        EXPECT_EQ(screen->song.title, c.shownAtTurn);
        EXPECT_FALSE(screen->changedSongWhilePlaying);
        clock.advance(200);
        EXPECT_EQ(*book->playlist(c.playlist), c.left);
    }
}

TEST_F(SongEditMenuTest, TrashPostsAtOnceTurnsAt100msAndTrashesAt400ms) {
    struct Case {
        const char* name;
        const char* title;
        const char* next;  // of the list the screen pages through
        bool fromPlaylist;
        int refreshes;  // the song lists read again when no playlist was paged
    };
    const Case cases[] = {{"from a playlist", "Autumn Leaves", "Solar", true, 0},
                          {"from the library", "Solar", "Doxy", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showFromPlaylist(c.title, "Gigs");
        // Both rounds are shown from Gigs; this flag makes the second count as the library. The
        // first round has trashed Autumn Leaves by then, which leaves Solar and Doxy in Gigs, so
        // the page turns from Solar to Doxy.
        screen->inPlaylist = c.fromPlaylist;
        QSignalSpy refresh(menus.get(), &SongMenus::listsNeedRefresh);
        menus->editButtonPressed();
        screen->setBusy();
        sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Move to Trash")));
        expectOnlyTheBandStopped(c.title);
        clock.advance(99);
        EXPECT_EQ(screen->song.title, c.title);
        clock.advance(1);
        EXPECT_EQ(screen->song.title, c.next);
        EXPECT_FALSE(screen->changedSongWhilePlaying);
        EXPECT_FALSE(book->isTrashed(c.title));
        // At 100 + 299 = 399 ms the song is not yet trashed; one more reaches 400 ms, which is 300
        // ms after the page turned.
        clock.advance(299);
        EXPECT_FALSE(book->isTrashed(c.title));
        clock.advance(1);
        EXPECT_TRUE(book->isTrashed(c.title));
        EXPECT_FALSE(book->playlist("Gigs")->contains(c.title));
        EXPECT_EQ(refresh.size(), c.refreshes);
    }
}

TEST_F(SongEditMenuTest, TrashOfTheOnlySongBlanksTheScreenAtOnce) {
    showFromPlaylist("Solar", "Practice");
    menus->editButtonPressed();
    screen->setBusy();
    sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Move to Trash")));
    EXPECT_FALSE(screen->bandPlaying);
    EXPECT_TRUE(screen->song.title.isEmpty());
    EXPECT_FALSE(screen->changedSongWhilePlaying);
    // The blanking did not wait for the 100 ms page turn, but the song must still be in the trash
    // by 400 ms.
    clock.advance(400);
    EXPECT_TRUE(book->isTrashed("Solar"));
}

TEST_F(SongEditMenuTest, DelayedStepsAreDroppedWhenTheMenusGo) {
    showFromPlaylist("Autumn Leaves", "Gigs");
    menus->editButtonPressed();
    sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Move to Trash")));
    // The page turn at 100 ms and the trashing at 400 ms are both still pending here. Advancing by
    // 1000 ms passes both, so a trashing step that outlived the menus would show up as a trashed
    // song.
    menus.reset();
    clock.advance(1000);
    EXPECT_FALSE(book->isTrashed("Autumn Leaves"));
}

}  // namespace
}  // namespace ui::song
