/*
 * Checks the text format of song links in both directions. Settings and songs are turned into
 * records of "="-separated fields, several records are joined with "===" and followed by the
 * playlist name, and the result is escaped as one piece. Reading runs the other way: unescape the
 * link, split it into records, then build a song from each. The tests pin the field order, the
 * defaults for absent fields, the extra mark for texts that contain "=", and the input that is
 * refused.
 */
#include <gtest/gtest.h>

#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library_world.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

const QString kChart = "[T44C^7   |F7   |G-7 C7 |F^7   Z";

// Opens a book with two songs and one playlist that lists them in the opposite order to the
// library, so a link that followed library order would be noticed. The playlist name contains "=",
// which a link cannot carry.
class SongLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("Autumn", "Kosma Joseph", "Medium Swing", "G-", kChart),
                                record("Bossa", "Jobim", "Bossa Nova", "F", kChart)});
        // Names and song lists are parallel arrays: the first name belongs to the first list. Both
        // must be stored before the book is opened.
        world.store("PLAYLIST_NAMES", QStringList{"Gig=Night"});
        world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Bossa", "Autumn"}});
        book = world.open();
    }
    LibraryWorld world;
    std::unique_ptr<SongBook> book;
};

TEST_F(SongLinkTest, OneSongRecordCarriesTheMainLibrarySettings) {
    // The empty playlist name addresses the main library. Of the two numbers only the 2 appears in
    // the record.
    book->setTransposition("Autumn", "", 2, 7);
    book->setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "180", "Autumn", "");
    const auto link = song_link::songLink(book->snapshot(), "Autumn");
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->startsWith("zorvib://"));
    const auto text = song_link::unescapedLinkText(QStringView(*link).mid(9));
    ASSERT_TRUE(text);
    // Ten fields. The third, empty here, is the composer's last name, the eighth the player style,
    // and the last two are tempo and choruses, where choruses falls back to "0".
    EXPECT_EQ(*text, "Autumn=Kosma Joseph==Medium Swing=G-=2=" +
                         model::ZorviCoder::nascondi(kChart) + "==180=0");
    // Separators travel escaped, so the link is one URL token.
    EXPECT_FALSE(link->mid(9).contains('='));
    EXPECT_FALSE(song_link::songLink(book->snapshot(), "Missing"));
}

TEST_F(SongLinkTest, PlaylistLinkListsTheSongsInOrderAndTheNameWithoutEquals) {
    book->setTransposition("Bossa", "Gig=Night", 3, 5);
    const auto link = song_link::playlistLink(book->snapshot(), "Gig=Night");
    ASSERT_TRUE(link);
    const auto text = song_link::unescapedLinkText(QStringView(*link).mid(9));
    ASSERT_TRUE(text);
    // A record has at most two separators in a row here, so "===" cuts only between records and
    // before the name: two songs and a name make three pieces.
    const QStringList pieces = text->split("===");
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_TRUE(pieces[0].startsWith("Bossa=Jobim==Bossa Nova=F=3="));
    // "Autumn" has no key of its own in this playlist, so its sixth field stays empty.
    EXPECT_TRUE(pieces[1].startsWith("Autumn=Kosma Joseph==Medium Swing=G-=="));
    EXPECT_EQ(pieces[2], "GigNight");
    EXPECT_FALSE(song_link::playlistLink(book->snapshot(), "Nope"));
}

// Every text the editor lets through must come back as it went: the escaping of the
// whole record, not of fields, is what a receiving program undoes.
TEST(SongString, RoundTripsAwkwardTexts) {
    const QStringList titles = {
        "100% Blues",   "Take #5",           "C+ Jam",      "Rock & Roll", "Why?",
        "Blues (Slow)", "Très Bien, Straße", "Ελλάδα 日本", "Fire 🔥🎷",     "a/b:c@d;e'f*g!h$",
    };
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        LibraryData data;
        model::Song song;
        song.title = title;
        song.composer = "Composer " + title;
        song.style = "Style " + title;
        song.keySignature = "Bb-";
        // The title is added to the chart as well, so the awkward characters also pass through the
        // ZorviCoder step.
        song.chordProgression = kChart + title;
        const QString escaped = song_link::escapedSongString(data, song, {}, false);
        for (const QChar c : QStringLiteral("%#+&?()=, ")) {
            const QString raw = QString(c);
            // "%" is left out of the check because the escapes themselves begin with it.
            if (c != u'%') {
                EXPECT_FALSE(escaped.contains(raw)) << "unescaped " << raw.toStdString();
            }
        }
        const auto text = song_link::unescapedLinkText(escaped);
        ASSERT_TRUE(text);
        const auto read = song_link::songFromSongString(*text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->title, title);
        EXPECT_EQ(read->composer, song.composer);
        EXPECT_EQ(read->style, song.style);
        EXPECT_EQ(read->chordProgression, song.chordProgression);
        EXPECT_TRUE(read->isEqualToSong(song));
    }
}

// "=" separates the fields, so a record holding one escapes its fields one by one and
// marks itself so; every other record keeps the form older readers know.
TEST(SongString, FieldsWithEqualsSignsTravelEscapedOneByOne) {
    struct Case {
        const char* name;
        QString title;
        QString composer;
        QString style;
    };
    const Case cases[] = {
        {"title", "E=mc2", "Al Bert", "Swing"},
        {"several and at the ends", "=a==b=", "Me", "Swing"},
        {"closing token in a title", "x===y", "Me", "Swing"},
        {"composer and style", "Blues", "A=B", "Latin=Pop"},
        {"with escapes and percent", "100%3D = 50% & #1 + ü", "Zoë=", "%41=%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryData data;
        model::Song song;
        song.title = c.title;
        song.composer = c.composer;
        song.style = c.style;
        song.keySignature = "F";
        song.chordProgression = kChart;
        // Each record is written alone and as part of a list, as the closing "===" must not be
        // confused with equals signs inside the fields.
        for (const bool closing : {false, true}) {
            const QString escaped = song_link::escapedSongString(data, song, {}, closing);
            EXPECT_FALSE(escaped.contains(u'='));
            const auto text = song_link::unescapedLinkText(escaped);
            ASSERT_TRUE(text);
            const QStringList records = text->split("===");
            // With the closing token the split leaves the record and an empty piece behind it.
            ASSERT_EQ(records.size(), closing ? 2 : 1);
            // The ten usual fields and the mark "esc" as the eleventh. An unescaped "=" from a
            // title would raise this number.
            EXPECT_EQ(records[0].split('=').size(), 11);
            const auto read = song_link::songFromSongString(records[0]);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->title, c.title);
            EXPECT_EQ(read->composer, c.composer);
            EXPECT_EQ(read->style, c.style);
            EXPECT_TRUE(read->isEqualToSong(song));
        }
    }
    // A record without "=" in its fields has no mark, and a record written without the
    // mark is read as it stands, escapes and all.
    const QString chart = model::ZorviCoder::nascondi(kChart);
    const auto old = song_link::songFromSongString("100%3D=C==S=K==" + chart);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->title, "100%3D");
    // Once marked, a field must unescape properly: "%3" lacks its second digit, so the whole
    // record is refused.
    EXPECT_FALSE(song_link::songFromSongString("a%3=C==S=K==" + chart + "==0=0=esc"));
    const auto marked = song_link::songFromSongString("a%3Db=C==S=K==" + chart + "==0=0=esc");
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->title, "a=b");
}

TEST(SongString, EscapesAPercentThatLooksLikeAnEscape) {
    // "%41" written raw would come back as "A".
    EXPECT_EQ(model::escapedStringForURL("100%41#"), "100%2541%23");
    // One pass gives the text back; a second would turn the remaining "%41" into "A".
    EXPECT_EQ(song_link::unescapedLinkText(QString("100%2541%23")), "100%41#");
}

// A record needs a title, style, key and chart, which means at least seven fields. Everything else
// may be empty or left off, and pieces past the tenth are ignored.
TEST(SongString, ReadingFillsDefaultsAndNeedsTheFourCoreFields) {
    const QString chart = model::ZorviCoder::nascondi(kChart);
    struct Case {
        const char* name;
        QString record;
        bool valid;
    };
    const Case cases[] = {
        {"all ten", "T=C=L=S=K=4=" + chart + "=Bossa=120=3", true},
        {"only the required", "T===S=K==" + chart, true},
        {"pieces past the tenth", "T=C=L=S=K=4=" + chart + "=Bossa=120=3=x=y", true},
        {"no title", "=C=L=S=K=4=" + chart, false},
        {"no style", "T=C=L==K=4=" + chart, false},
        {"no key", "T=C=L=S==4=" + chart, false},
        {"no chart", "T=C=L=S=K=4=", false},
        {"too short", "T=C=L=S=K", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(song_link::songFromSongString(c.record).has_value(), c.valid);
    }
    const auto bare = song_link::songFromSongString("T===S=K==" + chart);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->composer, "");
    // An absent composer is empty but not null, while an absent transposition is null. Code that
    // tests isNull() depends on this difference.
    EXPECT_FALSE(bare->composer.isNull());
    EXPECT_EQ(bare->composerLastName, "");
    EXPECT_TRUE(bare->transposition.isNull());
    EXPECT_EQ(bare->playerStyle, "");
    EXPECT_EQ(bare->playerTempo, "0");
    EXPECT_EQ(bare->playerChoruses, "0");
    EXPECT_EQ(bare->timeSignature, "");
    EXPECT_EQ(bare->chordProgression, kChart);
    const auto full = song_link::songFromSongString("T=C=L=S=K=4=" + chart + "=Bossa=120=3");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->composerLastName, "L");
    EXPECT_EQ(full->transposition, "4");
    EXPECT_EQ(full->playerStyle, "Bossa");
    EXPECT_EQ(full->playerTempo, "120");
    EXPECT_EQ(full->playerChoruses, "3");
}

TEST(LinkText, InvalidEscapesAreRefused) {
    // Escapes cut short, digits that are not hexadecimal, and bytes that are not UTF-8: "%C3"
    // starts a two-byte character with nothing after it, and "%28" cannot continue one.
    for (const char* bad : {"%", "%4", "%G1", "abc%zz", "%C3", "%FF%FE", "%C3%28"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(song_link::unescapedLinkText(QString(bad)));
    }
    // Hexadecimal digits may be in lower case, and "+" stays a plus instead of becoming a blank.
    EXPECT_EQ(song_link::unescapedLinkText(QString("%C3%A9%f0%9f%8e%b7+")), "é🎷+");
    EXPECT_EQ(song_link::unescapedLinkText(QString("")), "");
}

TEST(PlaylistNames, DefaultCutAndBackup) {
    EXPECT_EQ(song_link::importedPlaylistName(""), "Playlist");
    EXPECT_EQ(song_link::importedPlaylistName(QString(61, 'a')), QString(60, 'a'));
    // An emoji across the cut stays whole.
    const QString name = QString(59, 'a') + "🎷b";
    // The emoji takes two QChars, so 59 letters and the emoji make 61, one more than the limit,
    // rather than half a surrogate pair.
    EXPECT_EQ(song_link::importedPlaylistName(name), QString(59, 'a') + "🎷");
    EXPECT_TRUE(song_link::isBackupName("BACKUP 2026"));
    EXPECT_FALSE(song_link::isBackupName("Backup"));
}

}  // namespace
}  // namespace library
