/*
 * Builds links in the new and older formats, imports them through the book's exchange and checks
 * the returned count together with what the library then holds. Four small helpers write the
 * records and links, so a test states just the fields it cares about and the rest take defaults
 * that match the "Wave" of the starting library. The fixture opens a fresh library of two songs
 * for each test, and within a test the imports build on one another, so their order matters.
 * Refusals are checked by taking a snapshot before the import and comparing it with one taken
 * after. The last test runs the other way round, writing a link from one library and reading it
 * into another.
 */
#include <gtest/gtest.h>

#include "library/song_link.h"
#include "library_world.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// Holds no "=", which matters because older links carry the chart as plain text between "=" signs;
// one inside it would split the chart into two fields.
const QString kChart = "[T44C^7   |F7   Z";
const QString kTempo = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const QString kStyle = "ZVB_PLAYER_PERSISTENCE_STYLE";

// A record as a sending program writes it.
QString rec(const QString& title, const QString& composer = "Jobim", const QString& key = "C",
            const QString& transposition = "", const QString& tempo = "0",
            const QString& chart = kChart) {
    // Ten fields in a fixed order: the transposition is sixth, the chart seventh in its encoded
    // form, the tempo ninth. A field moved or dropped here shifts what the importer reads for the
    // ones after it.
    return QStringList{
        title, composer, "", "Bossa Nova", key, transposition, model::ZorviCoder::nascondi(chart),
        "",    tempo,    "0"}
        .join('=');
}
QString oneSongLink(const QString& record) {
    return "zorvib://" + model::escapedStringForURL(record);
}
// Each record is closed by "===" and the name comes last with nothing after it, so an empty name
// gives a link that ends in the closing token.
QString playlistLink(const QStringList& records, const QString& name) {
    QString link = "zorvib://";
    for (const QString& r : records) {
        link += model::escapedStringForURL(r + "===");
    }
    return link + model::escapedStringForURL(name);
}
// Takes the raw field list, not whole songs, so that a test can send a wrong number of fields.
QString legacyLink(const QStringList& fields) {
    return "zorvibook://" + model::escapedStringForURL(fields.join('='));
}

class SongLinkImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "Wave" has the same composer, style, key and chart as rec("Wave") sends, so importing
        // that record meets an equal song. "Other" is by Someone while rec("Other") says Jobim, so
        // that one meets a different song under the same title.
        world.writeLibraryFile({record("Wave", "Jobim", "Bossa Nova", "C", kChart),
                                record("Other", "Someone", "Medium Swing", "F")});
        // The file has to be written first, since the book is opened on what the world already
        // holds.
        book = world.open();
    }
    // Declared before the book because members are destroyed in reverse order: the book goes
    // first, while the world it was opened from still exists.
    LibraryWorld world;
    std::unique_ptr<SongBook> book;
};

TEST_F(SongLinkImportTest, OneSongLinkImportsTheSongAndItsSettings) {
    EXPECT_EQ(book->exchange()
                  .importSongsFromUrlString(oneSongLink(rec("Agua", "Jobim", "D", "4", "140")))
                  .count(),
              1);
    const auto song = book->song("Agua");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->chordProgression, kChart);
    // An empty playlist name asks for the setting of the song in the main library.
    EXPECT_EQ(book->transposition("Agua", ""), 4);
    EXPECT_EQ(book->playerSetting(kTempo, "Agua", ""), "140");
    EXPECT_EQ(book->recentList(RecentList::LastImported).value(0), "Agua");
    EXPECT_TRUE(book->mainLibrary().contains("Agua"));
    EXPECT_TRUE(book->playlistNames().isEmpty());
}

TEST_F(SongLinkImportTest, PlaylistLinkMakesANumberedPlaylistEachTime) {
    // The empty name makes the importer choose one: "Playlist" the first time, "Playlist 1" when
    // that is taken.
    const QString link = playlistLink({rec("A1", "Jobim", "C", "3"), rec("A2")}, "");
    EXPECT_EQ(book->exchange().importSongsFromUrlString(link).count(), 2);
    EXPECT_EQ(book->exchange().importSongsFromUrlString(link).count(), 2);
    EXPECT_EQ(book->playlistNames(), (QStringList{"Playlist", "Playlist 1"}));
    EXPECT_EQ(book->playlist("Playlist 1"), (QStringList{"A1", "A2"}));
    // The second import recognises A1 and A2, so the playlists are doubled but the songs are not.
    EXPECT_EQ(book->userSongTitles().count("A1"), 1);
    // A1 was new to the library, so its transposition of 3 is stored both for the playlist and for
    // the main library. The next test shows what happens when the main library already has a
    // value.
    EXPECT_EQ(book->transposition("A1", "Playlist"), 3);
    EXPECT_EQ(book->transposition("A1", ""), 3);
}

TEST_F(SongLinkImportTest, PlaylistKeepsMainLibrarySettingsAndOneSongOverwritesThem) {
    book->setPlayerSetting(kTempo, "90", "Wave", "");
    const QString wave = rec("Wave", "Jobim", "C", "", "200");
    EXPECT_EQ(
        book->exchange().importSongsFromUrlString(playlistLink({wave, rec("B")}, "Gig")).count(),
        2);
    // The tempo of 200 from the playlist link is kept under "Gig" alone, and the user's 90
    // survives. The same record sent as a one-song link replaces it, as the last check shows.
    EXPECT_EQ(book->playerSetting(kTempo, "Wave", ""), "90");
    EXPECT_EQ(book->playerSetting(kTempo, "Wave", "Gig"), "200");
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(wave)).count(), 1);
    EXPECT_EQ(book->playerSetting(kTempo, "Wave", ""), "200");
}

TEST_F(SongLinkImportTest, BackupNameMakesNoPlaylist) {
    // A name starting with BACKUP makes the count come back as 9999 instead of the 2 songs sent,
    // so callers can't read it as a number of songs.
    EXPECT_EQ(book->exchange()
                  .importSongsFromUrlString(playlistLink({rec("C1"), rec("C2")}, "BACKUP x"))
                  .count(),
              9999);
    EXPECT_TRUE(book->playlistNames().isEmpty());
    EXPECT_TRUE(book->containsSong("C2"));
    // A single valid record: one song, no playlist whatever the name.
    EXPECT_EQ(
        book->exchange().importSongsFromUrlString(playlistLink({rec("C3"), "junk"}, "Gig")).count(),
        1);
    EXPECT_TRUE(book->playlistNames().isEmpty());
}

TEST_F(SongLinkImportTest, TitlesResolveAgainstExistingNumberedAndTrashedSongs) {
    // Same song: recognised. Different song: numbered; the numbered one is then recognised.
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(rec("Wave"))).count(), 1);
    // Still the two songs of SetUp: the equal "Wave" was matched, not added as "Wave 1".
    EXPECT_EQ(book->userSongTitles().size(), 2);
    const QString otherWave = rec("Wave", "Someone Else");
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(otherWave)).count(), 1);
    EXPECT_EQ(book->song("Wave 1")->composer, "Someone Else");
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(otherWave)).count(), 1);
    // The second import of the other "Wave" has to look past the plain title and match "Wave 1";
    // stopping at the first clash would add a new number each time.
    EXPECT_FALSE(book->containsSong("Wave 2"));
    // An equal trashed song comes back; a different one gives up its title.
    book->trashSong("Wave");
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(rec("Wave"))).count(), 1);
    EXPECT_FALSE(book->isTrashed("Wave"));
    book->trashSong("Other");
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(rec("Other"))).count(), 1);
    EXPECT_EQ(book->song("Other")->composer, "Jobim");
    EXPECT_FALSE(book->isTrashed("Other"));
    // The one left is the old "Other" by Someone, now under another title. "Wave" is no longer
    // counted because it came back from the trash.
    EXPECT_EQ(book->trashedSongs().size(), 1);
}

// The number that frees a trashed title used to go after the whole title, so a long
// title went past the limit and the next load dropped the trashed song.
TEST_F(SongLinkImportTest, ALongTrashedTitleSurvivesAnImportOfItsTitle) {
    // The suffix checked below takes 12 units, so 68 of the 80 allowed are left for the title
    // itself. Added to the whole title it would give 78 + 12 = 90.
    const QString title = QString(77, 'l') + QChar(0x00E9);  // 78 units
    ASSERT_TRUE(book->addUserSong(title, "Someone", "Rock", "", "E", "[E7   Z"));
    ASSERT_TRUE(book->trashSong(title));
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(rec(title))).count(), 1);
    EXPECT_EQ(book->song(title)->composer, "Jobim");
    const QStringList trashed = book->trashedSongs();
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_LE(trashed.first().size(), 80);
    EXPECT_TRUE(trashed.first().endsWith(" - 818998800"));
    book->finishSaves();
    ASSERT_TRUE(book->savePersistenceData().ok());
    // Closing the book before opening it again matters: a plain assignment would open the second
    // book on the same files while the first was still alive.
    book.reset();
    book = world.open();
    EXPECT_EQ(book->trashedSongs(), trashed);
    EXPECT_EQ(book->song(trashed.first())->composer, "Someone");

    // A base that would end half-way through a character loses the whole character.
    const QString wide = QString(67, 'w') + QString::fromUtf8("\U0001D11E") + "z";  // 70
    ASSERT_TRUE(book->addUserSong(wide, "Someone", "Rock", "", "E", "[E7   Z"));
    ASSERT_TRUE(book->trashSong(wide));
    ASSERT_TRUE(book->renameTrashedSong(wide));
    // The trash also holds the first song, so the filter picks the title by its run of 67 w's.
    const QString renamed = book->trashedSongs().filter(QString(67, 'w')).value(0);
    // The 68 units left for the title would end between the two surrogates of U+1D11E, which are
    // units 68 and 69. The cut moves back to 67, and the new title has 79 units.
    EXPECT_EQ(renamed, QString(67, 'w') + " - 818998800");
}

TEST_F(SongLinkImportTest, FieldLimitsAndForeignValues) {
    struct Case {
        const char* name;
        QString record;
        int result;
    };
    // The first row does more than test the limit: it leaves a title of 80 t's by Jobim in the
    // library, which the clash after this loop needs.
    const Case cases[] = {
        {"title of 80", rec(QString(80, 't')), 1},
        {"title of 81", rec(QString(81, 'u')), 0},
        {"composer empty", rec("Nobody", ""), 0},
        {"composer of 61", rec("Long", QString(61, 'c')), 0},
        {"key of 6", rec("Keyed", "Jobim", "Cb-maj"), 0},
        {"composer last name empty", rec("Fine"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(c.record)).count(),
                  c.result);
    }
    // 80 units that clash become 82 with " 1" and are skipped, leaving the library alone.
    const QString clash = rec(QString(80, 't'), "Other Composer");
    const LibraryData before = book->snapshot();
    EXPECT_EQ(book->exchange().importSongsFromUrlString(oneSongLink(clash)).count(), 0);
    EXPECT_EQ(book->userSongTitles(), before.userSongTitles);
    // Keys outside 0..11 and tempo "0" store nothing.
    for (const QString key : {"12", "-1", "x"}) {
        // The song itself is still imported; an unusable transposition costs the setting and not
        // the record.
        EXPECT_EQ(book->exchange()
                      .importSongsFromUrlString(oneSongLink(rec("K" + key, "J", "C", key)))
                      .count(),
                  1);
        // An empty optional, not 0: nothing was stored, which differs from a stored transposition
        // of zero.
        EXPECT_EQ(book->transposition("K" + key, ""), std::nullopt);
        EXPECT_EQ(book->playerSetting(kTempo, "K" + key, ""), std::nullopt);
    }
}

TEST_F(SongLinkImportTest, HostileLinksLeaveTheLibraryAsItWas) {
    // "%3D" is an escaped "=", so six of them are two closing tokens with no record before them.
    // "%C3" is the first byte of a two-byte UTF-8 character, so a link ending there does not
    // decode, even though the record before it is whole.
    const QStringList links = {
        "",
        "zorvib:/",
        "zorvib://",
        "zorvib://%",
        "zorvib://%zz" + model::escapedStringForURL(rec("Bad")),
        "zorvib://" + model::escapedStringForURL(rec("Bad")) + "%C3",
        "zorvib://%3D%3D%3D%3D%3D%3D",
        "zorvib://" + QString(5000, '='),
        "zorvib://" + model::escapedStringForURL("T===S=K==x===" + QString(100, '=')),
    };
    // Puts a song in the trash so that the comparison of trashed songs below has something to
    // lose.
    book->trashSong("Other");
    const LibraryData before = book->snapshot();
    for (const QString& link : links) {
        SCOPED_TRACE(link.left(40).toStdString());
        EXPECT_EQ(book->exchange().importSongsFromUrlString(link).count(), 0);
        const LibraryData after = book->snapshot();
        EXPECT_EQ(after.userSongTitles, before.userSongTitles);
        EXPECT_EQ(after.mainLibrary, before.mainLibrary);
        EXPECT_EQ(after.trashed, before.trashed);
        EXPECT_EQ(after.lastImport, before.lastImport);
        EXPECT_EQ(after.playlists, before.playlists);
    }
}

// A link read in part (a pipe's first piece, a page cut off) once made a playlist named
// after its cut record. Every record of a playlist link ends in "===", the link in a
// name without "=": a link that ends elsewhere is refused whole.
TEST_F(SongLinkImportTest, ALinkCutInsideItsLastRecordImportsNothing) {
    // Two closed records and no name yet; the cases add either a name or a piece of a third
    // record, whose "=" signs show that it is no name.
    const QString whole = model::escapedStringForURL(rec("C1") + "===" + rec("C2") + "===");
    const QString third = rec("C3");
    const auto escaped = [](const QString& text) { return model::escapedStringForURL(text); };
    struct Case {
        const char* name;
        QString link;
        int result;
    };
    const Case cases[] = {
        {"whole, named", "zorvib://" + whole + "Gig", 2},
        {"whole, without a name", "zorvib://" + whole, 2},
        {"a record ending in \"=\" before its token",
         "zorvib://" + model::escapedStringForURL(rec("C1") + "====Set"), 1},
        {"cut inside a record", "zorvib://" + whole + escaped(third.left(third.size() / 2)), 0},
        {"cut after the record", "zorvib://" + whole + escaped(third), 0},
        {"cut inside the closing token", "zorvib://" + whole + escaped(third + "=="), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because the whole links among them do change the library.
        const LibraryData before = book->snapshot();
        // A result of 0 also serves as the expected answer of isCutLink, so a row that imports
        // nothing for some other reason than a cut doesn't fit this table.
        EXPECT_EQ(song_link::isCutLink(c.link), c.result == 0);
        EXPECT_EQ(book->exchange().importSongsFromUrlString(c.link).count(), c.result);
        if (c.result == 0) {
            const LibraryData after = book->snapshot();
            EXPECT_EQ(after.userSongTitles, before.userSongTitles);
            EXPECT_EQ(after.playlists, before.playlists);
            EXPECT_EQ(after.lastImport, before.lastImport);
        }
    }
    // "Playlist" comes from the link without a name. "Set" is absent because its link holds a
    // single record, and one song makes no playlist.
    EXPECT_EQ(book->playlistNames(), (QStringList{"Gig", "Playlist"}));
}

TEST_F(SongLinkImportTest, LegacyLinksReadGroupsOfSix) {
    // The order is title, composer, style, key, time signature, chart. The second song's key is
    // left empty on purpose: that is accepted, while an empty time signature in the table below is
    // not.
    const QStringList one = {"L1", "Jobim", "Bossa Nova", "C", "4/4", kChart};
    const QStringList two = {"L2", "Jobim", "Bossa Nova", "", "4/4", kChart};
    struct Case {
        const char* name;
        QStringList fields;
        int result;
    };
    // The count has to be whole groups of six, with at most one field over for the name: 13 is two
    // songs and a name, 7 is one song and a name, while 5 and 14 fit neither.
    const Case cases[] = {
        {"5 fields", one.mid(0, 5), 0},
        {"14 fields", one + two + QStringList{"a", "b"}, 0},
        {"empty time signature", {"L3", "J", "S", "C", "", kChart}, 0},
        {"13 fields", one + two + QStringList{"Old Gig"}, 2},
        {"backup, one song", QStringList{"L4", "J", "S", "C", "3/4", kChart, "BACKUP"}, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(book->exchange().importSongsFromUrlStringOldFormat(legacyLink(c.fields)).count(),
                  c.result);
    }
    EXPECT_EQ(book->playlist("Old Gig"), (QStringList{"L1", "L2"}));
    EXPECT_EQ(book->song("L2")->keySignature, "");
    EXPECT_EQ(book->song("L1")->chordProgression, kChart);
    EXPECT_FALSE(book->containsSong("L3"));
    // Twelve fields are two songs without the name that closes every playlist link: a
    // link cut inside its last chart, refused whole.
    EXPECT_EQ(book->exchange().importSongsFromUrlStringOldFormat(legacyLink(one + two)).count(), 0);
    // The refused link leaves no "Playlist" behind, and the songs it shares with "Old Gig" are
    // still there once.
    EXPECT_EQ(book->playlistNames(), (QStringList{"Old Gig"}));
    EXPECT_EQ(book->userSongTitles().count("L1"), 1);
}

// A name holding characters the files cannot store once became "Playlist" with no
// word: the name keeps the rest, and only a name of nothing else is no name.
TEST_F(SongLinkImportTest, APlaylistNameLosesOnlyTheCharactersTheFilesCannotStore) {
    struct Case {
        const char* name;
        QString sent;
        QString stored;
    };
    // U+0000 is joined on as a QChar because a C string literal would end at it. A line feed
    // becomes a space while the others vanish, yet a name left with blanks alone still counts as
    // no name.
    const Case cases[] = {
        {"U+0000", QString("Gig") + QChar(0) + "Night", "GigNight"},
        {"U+001B", "Gig\x1bNight", "GigNight"},
        {"a line feed", "Gig\nNight", "Gig Night"},
        {"U+FFFE", "Gig\uFFFENight", "GigNight"},
        {"U+FFFF", "Gig\uFFFFNight", "GigNight"},
        {"nothing else", QString("\uFFFE\n") + QChar(0), "Playlist"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        // The number gives each case titles of its own, so no case meets songs that an earlier one
        // brought in.
        const QString first = QString("Named %1a").arg(n);
        const QString second = QString("Named %1b").arg(n);
        ASSERT_EQ(book->exchange()
                      .importSongsFromUrlString(playlistLink({rec(first), rec(second)}, c.sent))
                      .count(),
                  2);
        EXPECT_EQ(book->playlist(c.stored), (QStringList{first, second}));
        // Four of the cases store the same name, "GigNight", so the playlist has to go before the
        // next case looks it up.
        book->deletePlaylist(c.stored);
    }
}

TEST_F(SongLinkImportTest, WrittenPlaylistLinkImportsIntoAnEmptyLibrary) {
    // The name holds a space, "&" and "#", which have their own meaning in a URL, so it comes back
    // unchanged only if the writer escapes it and the reader undoes that.
    book->createPlaylist("Set (1) & #2");
    book->addSongToPlaylist("Set (1) & #2", "Wave");
    book->addSongToPlaylist("Set (1) & #2", "Other");
    book->setTransposition("Wave", "Set (1) & #2", 5, 0);
    const auto link = song_link::playlistLink(book->snapshot(), "Set (1) & #2");
    ASSERT_TRUE(link);
    LibraryWorld other;
    // Starting from no songs means that whatever is found afterwards came through the link.
    other.writeLibraryFile({});
    auto empty = other.open();
    EXPECT_EQ(empty->exchange().importSongsFromUrlString(*link).count(), 2);
    EXPECT_EQ(empty->playlist("Set (1) & #2"), (QStringList{"Wave", "Other"}));
    EXPECT_EQ(empty->transposition("Wave", "Set (1) & #2"), 5);
    EXPECT_TRUE(empty->song("Wave")->isEqualToSong(*book->song("Wave")));
}

}  // namespace
}  // namespace library
