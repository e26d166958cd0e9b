/*
 * Pins down two helpers of the library screen: one maps a stored sort mode to a root list, the
 * other supplies chart templates and builds a new song from one. The sort tests write to the
 * store, ask a helper, then reopen the defaults to see what a restart would read. The template
 * tests check charts by counts and fragments, then check that a new song gets a free title and
 * default fields without joining the book. No world is shared between tests, so stored values
 * cannot leak from one to another.
 */
#include <gtest/gtest.h>

#include "library_world.h"
#include "ui/library/new_song_templates.h"
#include "ui/library/songs_sort_helper.h"

namespace ui::library {
namespace {

using ::library::testing::LibraryWorld;

// Regression: asking for the start-up list used to store it, so a stored order was
// overwritten at every launch; now the store is left exactly as it was.
TEST(SongsSortHelper, StartUpListFollowsTheStoreAndLeavesItAlone) {
    struct Case {
        const char* name;
        // Empty means that nothing is written beforehand, which is not the same as a stored 0.
        std::optional<qint64> stored;
        RootList root;
    };
    for (const Case& c :
         {Case{"first launch", std::nullopt, RootList::Title}, Case{"title", 1, RootList::Title},
          Case{"composer", 2, RootList::Composer}, Case{"style", 3, RootList::Styles},
          Case{"unknown, kept", 7, RootList::Title}, Case{"negative, kept", -2, RootList::Title}}) {
        SCOPED_TRACE(c.name);
        LibraryWorld world;
        if (c.stored) {
            world.store(QString(kSongSortingKey), *c.stored);
        }
        SongsSortHelper helper(world.defaults());
        EXPECT_EQ(helper.currentController(), c.root);
        // Asked twice, because the first call must not change what the second one answers.
        EXPECT_EQ(helper.currentController(), c.root);
        world.reopenDefaults();
        // Presence is checked apart from the value, so a default written during a first launch is
        // caught. An unknown 7 or -2 has to survive as well, although it falls back to the title
        // list.
        EXPECT_EQ(world.defaults().hasStoredValue(QString(kSongSortingKey)), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(world.defaults().integerForKey(QString(kSongSortingKey)), *c.stored);
        }
    }
}

TEST(SongsSortHelper, TheSheetsChoiceIsStoredAtOnce) {
    for (const qint64 mode : {1, 2, 3}) {
        // A new world for each mode, so that a value stored for the previous mode cannot make this
        // one pass.
        LibraryWorld world;
        SongsSortHelper helper(world.defaults());
        helper.controller(mode);
        // Synchronised at once: a restart reads it back.
        world.reopenDefaults();
        EXPECT_EQ(world.defaults().integerForKey(QString(kSongSortingKey)), mode);
    }
}

TEST(SongsSortHelper, ChoosingAModeReplacesTheStoredOne) {
    LibraryWorld world;
    world.store(QString(kSongSortingKey), 3);
    SongsSortHelper helper(world.defaults());
    EXPECT_EQ(helper.currentController(), RootList::Styles);
    EXPECT_EQ(helper.controller(1), RootList::Title);
    EXPECT_EQ(helper.currentMode(), 1);
    EXPECT_EQ(helper.currentController(), RootList::Title);
    // The start-up's title list for the split view stores 0: the next launch reads
    // the store again and starts with the title list.
    EXPECT_EQ(helper.controller(0), RootList::Title);
    world.reopenDefaults();
    EXPECT_EQ(world.defaults().integerForKey(QString(kSongSortingKey)), 0);
    SongsSortHelper next(world.defaults());
    // Stored after the helper was made: the composer list comes back only if the helper reads the
    // store when asked, not when constructed.
    world.store(QString(kSongSortingKey), 2);
    EXPECT_EQ(next.currentController(), RootList::Composer);
}

TEST(SongsSortHelper, SheetOffersTheThreeModesInOrder) {
    QStringList keys;
    QList<int> modes;
    for (const SortChoice& choice : sortChoices()) {
        keys.append(choice.titleKey);
        modes.append(choice.mode);
        // Modes count from 1 and the lists from 0, so mode 2 gives RootList(1), the composer list.
        EXPECT_EQ(SongsSortHelper::rootListForMode(choice.mode), RootList(choice.mode - 1));
    }
    EXPECT_EQ(keys, (QStringList{"__TITLE__", "__COMPOSER__", "__STYLE__"}));
    EXPECT_EQ(modes, (QList<int>{1, 2, 3}));
}

TEST(NewSongTemplates, EmptyChartsOfTheirSizes) {
    struct Expected {
        const char* key;
        qsizetype length;
        qsizetype barLines;  // "|"
        qsizetype cells;     // blanks: empty cells and spacing
    };
    // In the order the templates are returned. The counts account for whole charts: for the 96
    // bars, 95 dividers and 2 * 96 = 192 blanks leave 5 of the 292 characters, which are "T44["
    // and the closing "Z".
    const Expected expected[] = {
        {"__BLANK__", 2, 0, 1},
        {"__32_BARS_AABA__", 155, 23, 4 * 26 + 8},  // 26 bars written, 8 spacing
        {"__32_BARS_ABAC__", 136, 21, 4 * 24},
        {"__48_BARS__", 244, 47, 4 * 48},
        {"__96_BARS__", 292, 95, 2 * 96}};
    const QList<SongTemplate> templates = newSongTemplates();
    // Stops the test here on a wrong size, since the loop below indexes five entries.
    ASSERT_EQ(templates.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].key);
        const SongTemplate& t = templates.at(i);
        EXPECT_EQ(t.titleKey, expected[i].key);
        EXPECT_EQ(t.chart.size(), expected[i].length);
        EXPECT_EQ(t.chart.count(u'|'), expected[i].barLines);
        EXPECT_EQ(t.chart.count(u' '), expected[i].cells);
    }
    EXPECT_EQ(templates.at(0).chart, "[ ");
    EXPECT_TRUE(templates.at(1).chart.startsWith("{T44*A    |"));
    // The second ending starts under the first: eight blank cells, then "|N2".
    EXPECT_TRUE(templates.at(1).chart.contains("    }        |N2    |    ][*B"));
    EXPECT_TRUE(templates.at(2).chart.contains("    ]*B[N1    |"));
    EXPECT_TRUE(templates.at(2).chart.contains("    }*C[N2    |"));
    EXPECT_TRUE(templates.at(3).chart.startsWith("T44[    |    |"));
    EXPECT_TRUE(templates.at(4).chart.startsWith("T44[  |  |"));
    // The first template is skipped: the blank chart is just "[ " and has no closing "Z".
    for (const SongTemplate& t : templates.mid(1)) {
        EXPECT_TRUE(t.chart.endsWith(" Z")) << t.chart.toStdString();
    }
}

TEST(NewSongTemplates, NewSongTakesTheFirstFreeNumber) {
    LibraryWorld world;
    // The titles leave a gap at 3, and the plain "New Song" takes up no number. With 2 trashed
    // below, a result of 2 would mean trashed titles were ignored, and 5 that the search began
    // after the highest number.
    world.writeLibraryFile(
        {::library::testing::record("New Song 1"), ::library::testing::record("New Song 2"),
         ::library::testing::record("New Song 4"), ::library::testing::record("New Song")});
    auto book = world.open();
    ASSERT_TRUE(book->trashSong("New Song 2"));  // trashed titles are taken too
    const model::Song song = newSongFromTemplate(book->userSongTitles(), "[ ");
    EXPECT_EQ(song.title, "New Song 3");
    EXPECT_EQ(song.composer, "Composer Unknown");
    EXPECT_EQ(song.style, "Medium Swing");
    EXPECT_EQ(song.keySignature, "C");
    // QString tells an empty string from a null one; the time signature has to be the empty kind.
    EXPECT_TRUE(song.timeSignature.isEmpty() && !song.timeSignature.isNull());
    EXPECT_EQ(song.chordProgression, "[ ");
    // Not added by the template: the editor's save does that.
    EXPECT_FALSE(book->containsSong("New Song 3"));
    EXPECT_EQ(freeNewSongTitle({}), "New Song 1");
    // Titles are compared with case, so "new song 1" does not occupy "New Song 1".
    EXPECT_EQ(freeNewSongTitle({"new song 1"}), "New Song 1");
}

}  // namespace
}  // namespace ui::library
