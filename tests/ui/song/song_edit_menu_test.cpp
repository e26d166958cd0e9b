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
        screen->calls.clear();
        menus->editButtonPressed();
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->title(), "Autumn Leaves");
        EXPECT_EQ(items(), c.items);
        EXPECT_TRUE(sheet()->isShown());
        EXPECT_EQ(screen->calls, (QStringList{"clearBarArray", "closeTray", "removeDiagrams"}));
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
    turn();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->title(), "New Song");
    EXPECT_EQ(items(), (QStringList{"Blank", "32 Bars (AABA)", "32 Bars (ABAC)", "48 Bars",
                                    "96 Bars", "Cancel"}));
}

TEST_F(SongEditMenuTest, NothingOpensWhileADiagramShowsItsDetails) {
    showFromLibrary("Solar");
    screen->detailsShowing = true;
    menus->editButtonPressed();
    menus->shareButtonPressed();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(screen->calls.isEmpty());
}

TEST_F(SongEditMenuTest, AnOpenSheetClosesAsCancelledBeforeTheNextOpens) {
    showFromLibrary("Solar");
    menus->shareButtonPressed();
    QPointer<platform::ActionSheet> first = sheet();
    ASSERT_TRUE(first);
    QSignalSpy chosen(first.data(), &platform::ActionSheet::itemChosen);
    menus->editButtonPressed();
    ASSERT_EQ(chosen.size(), 1);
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
        screen->calls.clear();
        const int index = static_cast<int>(items().indexOf(c.item));
        sheet()->dismissWithIndex(index);
        EXPECT_EQ(screen->calls, QStringList{"stop"});
        EXPECT_TRUE(edits.isEmpty());  // on the next turn, once the menu has gone
        turn();
        ASSERT_EQ(edits.size(), 1);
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
    screen->calls.clear();
    choose("32 Bars (ABAC)");
    EXPECT_EQ(screen->calls, QStringList{"stop"});
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.at(0).at(0).toString(), ::ui::library::newSongTemplates().at(2).chart);
}

TEST_F(SongEditMenuTest, RemovalStopsFirstThenTurnsThePageThenRemoves) {
    showFromPlaylist("Autumn Leaves", "Gigs");
    screen->instantiatePlayer();
    screen->calls.clear();
    menus->editButtonPressed();
    screen->calls.clear();
    sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Remove from Playlist")));
    // The band stops before anything else.
    EXPECT_EQ(screen->calls, QStringList{"stop"});
    clock.advance(199);
    EXPECT_EQ(screen->calls, QStringList{"stop"});
    clock.advance(1);
    EXPECT_EQ(screen->calls, (QStringList{"stop", "nextSong"}));
    EXPECT_EQ(screen->song.title, "Solar");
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
        QString afterChoice;  // what the screen did at once, after the stop
        QString afterTurn;    // at 0.2 s
        QStringList left;
    };
    const Case cases[] = {
        {"last song", "Gigs", "Doxy", "", "previousSong", {"Autumn Leaves", "Solar"}},
        {"only song", "Practice", "Solar", "display none", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showFromPlaylist(c.title, c.playlist);
        menus->editButtonPressed();
        screen->calls.clear();
        sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Remove from Playlist")));
        QStringList expected{"stop"};
        if (!c.afterChoice.isEmpty()) {
            expected << c.afterChoice;
        }
        EXPECT_EQ(screen->calls, expected);
        clock.advance(200);
        if (!c.afterTurn.isEmpty()) {
            expected << c.afterTurn;
        }
        EXPECT_EQ(screen->calls, expected);
        clock.advance(200);
        EXPECT_EQ(*book->playlist(c.playlist), c.left);
    }
}

TEST_F(SongEditMenuTest, TrashPostsAtOnceTurnsAt100msAndTrashesAt400ms) {
    struct Case {
        const char* name;
        const char* title;
        bool fromPlaylist;
        int refreshes;  // the song lists read again when no playlist was paged
    };
    const Case cases[] = {{"from a playlist", "Autumn Leaves", true, 0},
                          {"from the library", "Solar", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showFromPlaylist(c.title, "Gigs");
        screen->inPlaylist = c.fromPlaylist;
        QSignalSpy refresh(menus.get(), &SongMenus::listsNeedRefresh);
        menus->editButtonPressed();
        screen->calls.clear();
        sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Move to Trash")));
        EXPECT_EQ(screen->calls, QStringList{"stop"});
        clock.advance(100);
        EXPECT_EQ(screen->calls, (QStringList{"stop", "nextSong"}));
        EXPECT_FALSE(book->isTrashed(c.title));
        clock.advance(300);
        EXPECT_TRUE(book->isTrashed(c.title));
        EXPECT_FALSE(book->playlist("Gigs")->contains(c.title));
        EXPECT_EQ(refresh.size(), c.refreshes);
    }
}

TEST_F(SongEditMenuTest, TrashOfTheOnlySongBlanksTheScreenAtOnce) {
    showFromPlaylist("Solar", "Practice");
    menus->editButtonPressed();
    screen->calls.clear();
    sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Move to Trash")));
    EXPECT_EQ(screen->calls, (QStringList{"stop", "display none"}));
    clock.advance(400);
    EXPECT_TRUE(book->isTrashed("Solar"));
}

TEST_F(SongEditMenuTest, DelayedStepsAreDroppedWhenTheMenusGo) {
    showFromPlaylist("Autumn Leaves", "Gigs");
    menus->editButtonPressed();
    sheet()->dismissWithIndex(static_cast<int>(items().indexOf("Move to Trash")));
    menus.reset();
    clock.advance(1000);
    EXPECT_FALSE(book->isTrashed("Autumn Leaves"));
}

}  // namespace
}  // namespace ui::song
