/*
 * Holds two ways of searching to the same answers: a query object asked about a song, and a plain
 * matcher given the song's joined text. The first test compares the two over the fixture's songs
 * and never names an expected result, so it relies on the second, whose table fixes what the
 * matcher should find. A rule changed in only one of the two paths fails the first test.
 */
#include "ui/library/song_search.h"
#include "list_fixture.h"

namespace ui::library {
namespace {

using SongSearch = testing::ListFixture;

// The joined search text the matching stands for.
QString joinedSearchText(const model::Song& song) {
    QString text = model::Song::titleWithArticleInTheFront(song.title);
    if (!song.composer.isEmpty()) {
        // A two-word composer is turned round before joining, so "Walton Cedar" is searched as
        // "Cedar Walton", after one blank.
        text += u' ' + model::Song::flippedComposerNames(song.composer);
    }
    return text;
}

TEST_F(SongSearch, MatchingASongEqualsMatchingItsJoinedText) {
    QList<model::Song> songs;
    for (const QString& title : book->userSongTitles()) {
        songs.append(song(title));
    }
    model::Song spaced;
    spaced.title = "A Night In Tunisia";
    spaced.composer = "Gillespie  Dizzy";  // two blanks: not flipped
    songs.append(spaced);
    const QStringList queries{"the",
                              "the girl",
                              "girl the",
                              "ipanema, the",
                              "ema,",
                              "jane",
                              "doe jane",
                              "kosma",
                              "joseph kosma",
                              "s",
                              " ",
                              "  a  ",
                              "e e",
                              "unknown comp",
                              "8",
                              "dizzy g",
                              "ÁGUAS",
                              "a night",
                              "",
                              "zzz"};
    for (const QString& q : queries) {
        // One query object serves all the songs, so its answer must not depend on the songs asked
        // before.
        const SearchQuery query(q);
        for (const model::Song& s : songs) {
            SCOPED_TRACE((q + " in " + s.title).toStdString());
            EXPECT_EQ(query.matchesSong(s), matchesSearch(joinedSearchText(s), q));
        }
    }
}

TEST(SearchWords, RulesOfTheQuery) {
    struct Case {
        QString text, query;
        bool found;
    };
    // Every word of the query has to occur, in any order and even inside a longer word: "dorham
    // blue" is found, "bossa kenny x" fails on its "x". An empty query finds nothing, while one of
    // blanks alone finds everything.
    for (const Case& c :
         {Case{"Blue Bossa Kenny Dorham", "", false}, Case{"Blue Bossa Kenny Dorham", "   ", true},
          Case{"Blue Bossa Kenny Dorham", "dorham blue", true},
          Case{"Blue Bossa Kenny Dorham", "BOSSA  kenny", true},
          Case{"Blue Bossa Kenny Dorham", "bossa kenny x", false},
          Case{"Blue Bossa Kenny Dorham", "sa ke", true},
          Case{"Blue Bossa Kenny Dorham", "sa ke ", true}, Case{"Águas De Março", "março", true}}) {
        SCOPED_TRACE((c.query + " in " + c.text).toStdString());
        EXPECT_EQ(matchesSearch(c.text, c.query), c.found);
    }
}

}  // namespace
}  // namespace ui::library
