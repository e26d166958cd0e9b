/*
 * Tests how the library files songs under title letters, composers and styles, and the sort order
 * behind those lists. The first two tests call the key and sorting functions directly, with Qt's
 * collator as the reference for order. The fixture tests then open a book with mixed spellings and
 * one trashed song, and read the indexes back. They go on to add, edit, trash and delete songs, to
 * see that the indexes follow each change.
 */
#include <gtest/gtest.h>

#include "library/song_index.h"
#include "library/title_order.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include "library_world.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

TEST(IndexKeys, TitleComposerAndStyleKeys) {
    struct Case {
        const char* name;
        // A plain function pointer lets one table drive the three key functions. Their rules
        // differ: a leading digit files a title under # but stays as it is for a composer, who
        // goes under # when the name is empty.
        QString (*key)(const QString&);
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"title digit", &index::titleLetter, "26-2", "#"},
        {"title lower case", &index::titleLetter, "blue bossa", "B"},
        {"title article at the back", &index::titleLetter, "Girl from Ipanema, The", "G"},
        {"title parenthesis", &index::titleLetter, "(I Got) Rhythm", "("},
        {"composer lower case", &index::composerLetter, "duke smith", "D"},
        {"composer digit stays", &index::composerLetter, "4 Tops", "4"},
        {"composer empty", &index::composerLetter, "", "#"},
        {"style words", &index::styleKey, "medium up swing", "Medium Up Swing"},
        {"style 8ths", &index::styleKey, "even 8ths", "Even 8ths"},
        {"style 8Ths", &index::styleKey, "Even 8Ths", "Even 8ths"},
        {"style doubled blank", &index::styleKey, "medium  swing", "Medium  Swing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key(c.text), c.expected);
    }
}

// The library's order is the collator's, case-insensitive, in whatever locale the
// program runs; texts the collation holds equal keep their order. Punctuation between
// the cases ("[", "_", "`"), digits, blanks, prefixes, accents and emoji all included.
TEST(TitleOrder, SortsAsTheCaseInsensitiveCollator) {
    // The doubled bar after A is intended: split keeps empty parts, so the list also holds an
    // empty string.
    const QStringList texts =
        QStringLiteral(
            "beta|Alpha|alpha|_under|[bracket|`tick|{brace|Zulu|zulu|a|A||ab|aB|Ab|"
            "a b|a-b|10 Tunes|9 Tunes|Éclair|eclair|Ecl|Straße|strasse|🎷 Sax|Sax|sax|"
            "Saxophone|Ω|ω|~tilde|Mönk|Monk|monk|Monk, Thelonious|monk, thelonious")
            .split('|');
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList expected = texts;
    // The sort has to be stable, because Alpha and alpha compare as equal and the exact comparison
    // below expects them in their original order.
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    EXPECT_EQ(sortedLocalized(texts), expected);
    QStringList ranked = texts;
    sortLocalizedRanked(ranked);
    EXPECT_EQ(ranked, expected);
    QStringList inserted;
    for (const QString& text : texts) {
        insertSorted(inserted, text);
    }
    // Equal texts may stand in another order after inserts; the order of the rest is one.
    for (qsizetype i = 1; i < inserted.size(); ++i) {
        // Only neighbours are compared, and equality is allowed. That proves the order without
        // fixing the places of equal texts.
        EXPECT_LE(collator.compare(inserted[i - 1], inserted[i]), 0) << inserted[i].toStdString();
    }
}

// The spellings vary on purpose: bossa nova and even 8ths each come in two forms, and the
// composers in upper and lower case.
class IndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({
            record("Girl from Ipanema, The", "Jobim", "Bossa Nova"),
            record("blue bossa", "Dorham", "bossa nova"),
            record("26-2", "Coltrane", "Up Tempo Swing"),
            record("Gone Home", "duke smith", "even 8ths"),
            record("Groovy", "Dorham", "Even 8Ths"),
            record("Trashed", "Alone", "Rock"),
        });
        // The trash list has to be stored before the book is opened, as the book is to start out
        // with that song already trashed.
        world.store("TRASHED_SONGS_ARRAY", QStringList{"Trashed"});
        book = world.open();
        // The load repairs an empty composer; an added song may still have one.
        book->addUserSong("42nd Street", "", "Up Tempo Swing", "", "C", "[C^7   Z");
        book->setupSongsSort();
    }
    LibraryWorld world;
    std::unique_ptr<SongBook> book;
};

TEST_F(IndexTest, FilesTheMainListUnderLettersComposersAndStyles) {
    // The search entry comes first and is there whatever the library holds. Here # stands for both
    // 26-2 and 42nd Street.
    EXPECT_EQ(book->songNameIndexes(), (QStringList{"{search}", "#", "B", "G"}));
    EXPECT_EQ(book->songTitlesWithInitialLetter("G"),
              (QStringList{"Girl from Ipanema, The", "Gone Home", "Groovy"}));
    EXPECT_EQ(book->songTitleCountWithInitialLetter("G"), 3);
    EXPECT_EQ(book->songTitleCountWithInitialLetter("Z"), 0);
    EXPECT_EQ(book->composers(), (QStringList{"", "Coltrane", "Dorham", "duke smith", "Jobim"}));
    // The # comes from the song without a composer, while Dorham and duke smith share the D
    // because case does not count.
    EXPECT_EQ(book->composersIndexes(), (QStringList{"{search}", "#", "C", "D", "J"}));
    EXPECT_EQ(book->composersWithInitialLetter("D"), (QStringList{"Dorham", "duke smith"}));
    // Six songs in five spellings give three styles, since each spelling is turned into its key
    // before filing.
    EXPECT_EQ(book->songStyles(), (QStringList{"Bossa Nova", "Even 8ths", "Up Tempo Swing"}));
    EXPECT_EQ(book->songTitlesWithStyle("Even 8ths"), (QStringList{"Gone Home", "Groovy"}));
    // Trashed songs are in no index.
    EXPECT_FALSE(book->songsByComposer("Alone"));
    EXPECT_FALSE(book->songsWithStyle("Rock"));
}

TEST_F(IndexTest, LookupsGiveNoneOrEmpty) {
    EXPECT_FALSE(book->songTitlesSortedBy(3));
    ASSERT_TRUE(book->songTitlesSortedBy(2));
    EXPECT_EQ(book->songTitlesSortedBy(2)->size(), 3);
    // An unknown style gives an empty list when titles are asked for, but no value at all when
    // songs are asked for. Callers have to test the second kind before using it.
    EXPECT_EQ(book->songTitlesWithStyle("Polka"), QStringList());
    EXPECT_FALSE(book->songsWithStyle("Polka"));
    const auto songs = book->songsByComposer("Dorham");
    ASSERT_TRUE(songs);
    ASSERT_EQ(songs->size(), 2);
    EXPECT_EQ(songs->at(0).title, "blue bossa");
}

// The style index used to file songs under three different key rules, so a song
// could be missing from its own style's list.
TEST_F(IndexTest, OneStyleKeyForFilingRemovingAndLookingUp) {
    book->refreshComposersAndStyles();
    EXPECT_EQ(book->songStyles(), (QStringList{"Bossa Nova", "Even 8ths", "Up Tempo Swing"}));
    // Added with a capital T in 8Ths, the song must join the two already under Even 8ths and not
    // open a fourth style.
    ASSERT_TRUE(book->addUserSong("Late Bloomer", "Novak", "even 8Ths", "", "F", "[F^7   Z"));
    EXPECT_EQ(book->songTitlesWithStyle("even 8ths"),
              (QStringList{"Gone Home", "Groovy", "Late Bloomer"}));
    book->sortEverything();
    EXPECT_EQ(book->songStyles(), (QStringList{"Bossa Nova", "Even 8ths", "Up Tempo Swing"}));
    ASSERT_TRUE(book->trashSong("Late Bloomer", false));
    EXPECT_EQ(book->songTitlesWithStyle("Even 8ths"), (QStringList{"Gone Home", "Groovy"}));
    // Every song of the main list is found under its own stored style.
    for (const QString& title : book->mainLibrary()) {
        // The lookup uses the spelling stored in the song, which may differ from the key it is
        // filed under, so it works only if the lookup applies the same key rule.
        EXPECT_TRUE(book->songTitlesWithStyle(book->song(title)->style).contains(title)) << title;
    }
}

TEST_F(IndexTest, ALetterGoesWithItsLastSong) {
    // 42nd Street still holds the # after this, so the letter may go only with the next deletion.
    // The two songs were also the only ones in Up Tempo Swing, and that style goes with them.
    book->deleteSong("26-2");
    EXPECT_EQ(book->songNameIndexes(), (QStringList{"{search}", "#", "B", "G"}));
    book->deleteSong("42nd Street");
    EXPECT_EQ(book->songNameIndexes(), (QStringList{"{search}", "B", "G"}));
    EXPECT_EQ(book->composersIndexes(), (QStringList{"{search}", "D", "J"}));
    EXPECT_EQ(book->composers(), (QStringList{"Dorham", "duke smith", "Jobim"}));
    EXPECT_EQ(book->songStyles(), (QStringList{"Bossa Nova", "Even 8ths"}));
    for (const QString& title : book->mainLibrary()) {
        book->deleteSong(title);
    }
    // With no songs left the search entry remains alone in both indexes.
    EXPECT_EQ(book->songNameIndexes(), QStringList{"{search}"});
    EXPECT_EQ(book->composersIndexes(), QStringList{"{search}"});
}

TEST_F(IndexTest, RefreshLeavesTheTitleLettersAlone) {
    // Works on a copy, so the book learns of the new composer only through updateSong.
    model::Song edited = *book->song("26-2");
    edited.composer = "Miles";
    ASSERT_TRUE(book->updateSong(edited));
    book->refreshComposersAndStyles();
    EXPECT_EQ(book->songNameIndexes(), (QStringList{"{search}", "#", "B", "G"}));
    EXPECT_EQ(book->songTitlesByComposer("Miles"), QStringList{"26-2"});
    EXPECT_FALSE(book->songsByComposer("Coltrane"));
    // C leaves with Coltrane and M arrives with Miles. The # stays, because 42nd Street still has
    // no composer.
    EXPECT_EQ(book->composersIndexes(), (QStringList{"{search}", "#", "D", "J", "M"}));
}

}  // namespace
}  // namespace library
