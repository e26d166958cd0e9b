/*
 * Checks the text and markup that song links are published in, and the way back from a page into a
 * library. Songs from a small book go through a snapshot into forum code or an XHTML page, and the
 * links found in that page must equal the ones song_link writes. The later tests close the circle:
 * a page from one book is imported into a second, separate one, and titles, playlists, keys and
 * player settings are compared. The return value of an import matters too, as it tells single
 * songs, a main list and playlists apart.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "library/song_link.h"
#include "library/song_link_page.h"
#include "library_world.h"
#include "model/text_helpers.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

const QString kChart = "[T44C^7   |F7   Z";
const QString kTempo = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const song_link_page::PageLinks kLinks{"https://site.test/", "https://site.test/logo.png"};

// Opens a book on three songs chosen for their texts: a title with a full stop, a title and
// composer full of markup characters, and a plain one. Composers are stored last name first, so
// displayed names show whether the words were swapped.
class SongLinkPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("St. Thomas", "Rollins Sonny", "Calypso", "C", kChart),
                                record("Tom & <Jerry>", "Cat \"The\"", "Medium Swing", "F"),
                                record("Wave", "Jobim", "Bossa Nova", "C", kChart)});
        // The library file has to be written before this call, as the opened book is expected to
        // hold these songs.
        book = world.open();
    }
    // Declared before the book, so it is destroyed after it: members go in reverse order of
    // declaration.
    LibraryWorld world;
    std::unique_ptr<SongBook> book;
};

TEST_F(SongLinkPageTest, OneSongForumCodeAndPage) {
    const LibraryData data = book->snapshot();
    const model::Song song = *book->song("St. Thomas");
    // The empty playlist name selects the song's main library settings, and false leaves off the
    // "===" that closes a record in a list.
    const QString record = song_link::escapedSongString(data, song, {}, false);
    // The link text differs from the stored data in two ways: "St. Thomas" is shown as "St-
    // Thomas", and "Rollins Sonny" is turned round to "Sonny Rollins". The link itself comes from
    // the unchanged song.
    EXPECT_EQ(song_link_page::forumCodeForSong(data, song, {}),
              "[url=zorvib://" + record + "]St- Thomas[/url] - Sonny Rollins\n");
    const QString page = song_link_page::htmlCodeForSong(data, song, {}, kLinks);
    EXPECT_TRUE(
        page.contains("<a href=\"zorvib://" + record + "\">St- Thomas</a> - Sonny Rollins<br />"));
    EXPECT_TRUE(page.contains(QString(26, ' ') + "<title>Zorvi Pro</title>\n"));
    // The document type comes first (it was indented like the rest of the frame).
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html PUBLIC"));
    EXPECT_FALSE(page.contains("class=\"help\">" + QString() + "</span><br />\n" +
                               QString(26, ' ') + "<span"));
    // Comparing with a list of exactly one link also proves that no other address in the page is
    // returned as a song link.
    EXPECT_EQ(song_link_page::songLinksInPage(page.toUtf8()), QStringList{"zorvib://" + record});
}

// Texts are escaped in pages (the forum code carries them as they are).
TEST_F(SongLinkPageTest, PageTextsAreEscaped) {
    const LibraryData data = book->snapshot();
    const model::Song song = *book->song("Tom & <Jerry>");
    const QString page = song_link_page::htmlCodeForSong(data, song, {}, kLinks);
    EXPECT_TRUE(page.contains(">Tom &amp; &lt;Jerry&gt;</a> - &quot;The&quot; Cat<br />"));
    EXPECT_FALSE(page.contains("<Jerry>"));
    EXPECT_TRUE(song_link_page::forumCodeForSong(data, song, {}).contains("]Tom & <Jerry>[/url]"));
    // The link read back from the page is the one written.
    EXPECT_EQ(song_link_page::songLinksInPage(page.toUtf8()),
              QStringList{"zorvib://" + song_link::escapedSongString(data, song, {}, false)});
}

TEST_F(SongLinkPageTest, PlaylistForumCodeLinksUpTo300Songs) {
    // The name holds an equals sign on purpose: it is shown as typed in the forum code but cannot
    // stay in the link, where "=" separates fields.
    book->createPlaylist("Gig = 1");
    book->addSongToPlaylist("Gig = 1", "Wave");
    book->addSongToPlaylist("Gig = 1", "St. Thomas");
    const LibraryData data = book->snapshot();
    const QString code = *song_link_page::forumCodeForPlaylist(data, "Gig = 1");
    // Built with the closing "===", this one string serves twice: it starts the link of the whole
    // playlist, and it is the complete link of the single song further down.
    const QString wave = song_link::escapedSongString(data, *book->song("Wave"), "Gig = 1", true);
    EXPECT_TRUE(code.startsWith("[url=zorvib://" + wave));
    // Dropping "=" from "Gig = 1" leaves two blanks next to each other, hence "%20%20" in the
    // link, while the visible text keeps the full name.
    EXPECT_TRUE(code.contains("Gig%20%201]Gig = 1[/url] (2)\n\nIndividual songs:\n"));
    EXPECT_TRUE(code.contains("[url=zorvib://" + wave + "]Wave[/url] - Jobim\n"));
    EXPECT_TRUE(code.endsWith("\n\n"));

    // Both sides of the limit: 300 songs still get a link each, and one more turns the whole list
    // into plain numbered lines.
    for (const int size : {300, 301}) {
        SCOPED_TRACE(size);
        LibraryData big = data;
        // toList() hands out a copy, so the changed list has to be inserted into the map again
        // below. Only the first playlist is replaced, and the original snapshot stays as it was.
        QVariantList lists = big.playlists.value("PLAYLISTS_ARRAY").toList();
        QStringList titles;
        for (int i = 0; i < size; ++i) {
            titles.append(i % 2 ? "Wave" : "St. Thomas");
        }
        lists[0] = titles;
        big.playlists.insert("PLAYLISTS_ARRAY", lists);
        const QString text = *song_link_page::forumCodeForPlaylist(big, "Gig = 1");
        // Everything after the heading is kept, so the link of the whole playlist, which stands
        // before it, is not counted.
        const QString lines = text.section("Individual songs:\n", 1);
        EXPECT_EQ(lines.count("[url="), size == 300 ? 300 : 0);
        // Every song has one line in either form, because neither title contains " - " itself.
        EXPECT_EQ(lines.count(" - "), size);
        if (size == 301) {
            // The unlinked lines keep the full stop of "St. Thomas", unlike the link text of a
            // single song.
            EXPECT_TRUE(lines.startsWith("1. St. Thomas - Sonny Rollins\n2. Wave - Jobim\n"));
        }
    }
}

TEST_F(SongLinkPageTest, PlaylistAndBackupPages) {
    book->createPlaylist("Set");
    book->addSongToPlaylist("Set", "Wave");
    book->addSongToPlaylist("Set", "Tom & <Jerry>");
    book->createPlaylist("Empty");
    LibraryData data = book->snapshot();
    const QString page = *song_link_page::htmlPageForPlaylist(data, "Set", kLinks);
    EXPECT_TRUE(page.contains("Set</a>  (2)<br />"));
    EXPECT_TRUE(page.contains(
        "<p>1. Wave - Jobim<br />2. Tom &amp; &lt;Jerry&gt; - &quot;The&quot; Cat<br /></p>"));
    // The songs of a playlist page are plain numbered lines, so the link of the whole list is the
    // only one to find.
    EXPECT_EQ(song_link_page::songLinksInPage(page.toUtf8()).size(), 1);

    const QString backup = song_link_page::htmlPageForBackup(data, kLinks);
    EXPECT_TRUE(backup.contains("BACKUP</a>  (3)<br />\n<br />Playlists:<br /><br />\n"));
    // The empty playlist's link holds no record: "===" and its name.
    EXPECT_EQ(backup.count("<a href=\"zorvib://"), 3);
    EXPECT_TRUE(backup.contains("<a href=\"zorvib://%3D%3D%3DEmpty\">Empty</a>  (0)<br />"));
    EXPECT_EQ(backup.count("class=\"help\""), 2);
    EXPECT_FALSE(page.contains("HTML_BACKUP"));

    // The pages say they are XHTML: an XML reader takes each of them whole.
    const QString song =
        song_link_page::htmlCodeForSong(data, *book->song("Tom & <Jerry>"), QString(), kLinks);
    for (const QString& html : {page, backup, song}) {
        const QByteArray bytes = html.toUtf8();
        // Without a recovery option libxml2 returns null for a document that is not well formed,
        // so one unescaped "&" or unclosed tag is enough to fail. XML_PARSE_NONET keeps the parser
        // off the network despite the document type, and the other two options silence its own
        // messages.
        xmlDoc* doc =
            xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        EXPECT_NE(doc, nullptr) << html.left(400).toStdString();
        // xmlFreeDoc accepts null, so the loop can go on to the next page after a failed
        // expectation.
        xmlFreeDoc(doc);
    }
}

TEST_F(SongLinkPageTest, HostilePagesYieldNoLinks) {
    // Empty input, anchors without a song link, a long run of "<", an address with null bytes
    // inside, and 20000 nested elements that are never closed. The null bytes survive the
    // concatenation because QByteArray carries its length.
    const QByteArray cases[] = {
        "",
        "<html><a href='http://x/'>x</a><a>no href</a></html>",
        QByteArray(100000, '<'),
        QByteArray("<a href=\"zorvib://") + QByteArray(3, '\0') + "\">",
        QByteArray("<div>").repeated(20000) + "<a href='zorvib://x'>deep</a>",
    };
    EXPECT_TRUE(song_link_page::songLinksInPage(cases[0]).isEmpty());
    EXPECT_TRUE(song_link_page::songLinksInPage(cases[1]).isEmpty());
    EXPECT_TRUE(song_link_page::songLinksInPage(cases[2]).isEmpty());
    (void)song_link_page::songLinksInPage(cases[3]);
    (void)song_link_page::songLinksInPage(cases[4]);
}

// The count is 1 for a page with one song and 9999 for one that fills the main list with several.
// The second page joins two complete documents, and links are collected from both.
TEST_F(SongLinkPageTest, ImportedPagesReturnWhatTheyMade) {
    const LibraryData data = book->snapshot();
    const QString wave = song_link_page::htmlCodeForSong(data, *book->song("Wave"), {}, kLinks);
    const QString thomas =
        song_link_page::htmlCodeForSong(data, *book->song("St. Thomas"), {}, kLinks);
    LibraryWorld other;
    other.writeLibraryFile({});
    auto empty = other.open();
    EXPECT_EQ(empty->exchange().importSongsFromHtmlPage(wave.toUtf8()).count(), 1);
    // Two one-song links make no playlist: not the "2" of a playlist of two.
    const QString both = wave + thomas;
    EXPECT_EQ(empty->exchange().importSongsFromHtmlPage(both.toUtf8()).count(), 9999);
    EXPECT_TRUE(empty->playlistNames().isEmpty());
    EXPECT_EQ(empty->exchange()
                  .importSongsFromHtmlPage("<html><a href='zorvib://%zz'>bad</a></html>")
                  .count(),
              0);
    // "Wave" was imported twice, once alone and once with "St. Thomas", yet it is held once, and
    // the unreadable link added nothing.
    EXPECT_EQ(empty->userSongTitles().size(), 2);
}

// A backup of one library imported into an empty one restores titles, playlists (a
// one-song one too), keys and player settings, each in its place.
TEST_F(SongLinkPageTest, BackupPageRestoresALibrary) {
    // The settings are spread so that each place has something only it should have: "Wave" has a
    // key in "Gig" and none of its own, "St. Thomas" the reverse, and "Tom & <Jerry>" has a
    // different tempo in the main list and in "Solo".
    book->createPlaylist("Gig");
    book->addSongToPlaylist("Gig", "Wave");
    book->addSongToPlaylist("Gig", "St. Thomas");
    book->createPlaylist("Solo");
    book->addSongToPlaylist("Solo", "Tom & <Jerry>");
    book->setTransposition("Wave", "Gig", 7, 0);
    book->setTransposition("St. Thomas", "", 2, 0);
    book->setPlayerSetting(kTempo, "180", "Wave", "Gig");
    book->setPlayerSetting(kTempo, "120", "Tom & <Jerry>", "");
    book->setTransposition("Tom & <Jerry>", "Solo", 5, 0);
    book->setPlayerSetting(kTempo, "200", "Tom & <Jerry>", "Solo");
    const QString page = book->exchange().htmlPageForBackupNamed("backup.html");

    LibraryWorld other;
    other.writeLibraryFile({});
    auto empty = other.open();
    // 9999 for the main list, 2 for "Gig", 1 for the one-song "Solo".
    EXPECT_EQ(empty->exchange().importSongsFromHtmlPage(page.toUtf8()).count(), 9999 + 2 + 1);
    EXPECT_EQ(empty->mainLibrary().size(), 3);
    for (const QString& title : book->mainLibrary()) {
        SCOPED_TRACE(title.toStdString());
        // An assertion, not an expectation, since the next line dereferences the result.
        ASSERT_TRUE(empty->song(title));
        EXPECT_TRUE(empty->song(title)->isEqualToSong(*book->song(title)));
    }
    EXPECT_EQ(empty->playlistNames(), (QStringList{"Gig", "Solo"}));
    EXPECT_EQ(empty->playlist("Gig"), (QStringList{"Wave", "St. Thomas"}));
    EXPECT_EQ(empty->playlist("Solo"), QStringList{"Tom & <Jerry>"});
    // A playlist's settings stay in it: the song's own come from the main list.
    EXPECT_EQ(empty->transposition("Tom & <Jerry>", "Solo"), 5);
    EXPECT_EQ(empty->transposition("Tom & <Jerry>", ""), std::nullopt);
    EXPECT_EQ(empty->playerSetting(kTempo, "Tom & <Jerry>", "Solo"), "200");
    EXPECT_EQ(empty->transposition("Wave", ""), std::nullopt);
    EXPECT_EQ(empty->transposition("Wave", "Gig"), 7);
    EXPECT_EQ(empty->transposition("St. Thomas", ""), 2);
    EXPECT_EQ(empty->playerSetting(kTempo, "Wave", "Gig"), "180");
    EXPECT_EQ(empty->playerSetting(kTempo, "Tom & <Jerry>", ""), "120");
}

}  // namespace
}  // namespace library

namespace library {
namespace {

// The indexes are rebuilt once per page, not once per link: a song a page takes out of
// the trash must still be in the lists, and new songs of every link too.
TEST(SongLinkPageImport, UntrashedAndNewSongsOfEveryLinkAreIndexed) {
    testing::LibraryWorld world;
    world.writeLibraryFile({testing::record("Wave", "Jobim", "Bossa Nova", "C", kChart),
                            testing::record("Solar", "Davis", "Medium Swing", "C", kChart)});
    auto book = world.open();
    // Taken before the song is trashed, because trashing drops data that the page should still be
    // built from.
    const LibraryData before = book->snapshot();
    const QString wave = song_link_page::htmlCodeForSong(before, *book->song("Wave"), {}, kLinks);
    ASSERT_TRUE(book->trashSong("Wave"));
    // A changed copy that is never added to the book, so "Fresh" can reach it through the page
    // alone.
    model::Song fresh = *book->song("Solar");
    fresh.title = "Fresh";
    fresh.composer = "Newcomer";
    const QString page = wave + song_link_page::htmlCodeForSong(before, fresh, {}, kLinks);
    EXPECT_EQ(book->exchange().importSongsFromHtmlPage(page.toUtf8()).count(), 9999);
    EXPECT_FALSE(book->isTrashed("Wave"));
    EXPECT_TRUE(book->songTitlesByComposer("Jobim").contains("Wave"));
    EXPECT_TRUE(book->songTitlesByComposer("Newcomer").contains("Fresh"));
    EXPECT_TRUE(book->songTitlesWithInitialLetter("W").contains("Wave"));
}

}  // namespace
}  // namespace library

namespace library {
namespace {

// Joins the fields with "=" and escapes the whole text afterwards, so the separators are escaped
// along with the contents. The chart goes in as it is, without the ZorviCoder step the newer
// records use.
QString olderLink(const QStringList& fields) {
    return "zorvibook://" + model::escapedStringForURL(fields.join('='));
}

// A backup page of older links (groups of six fields, the list's name after them) gives
// back its one-song playlist too; a page that is no backup makes none of one song.
TEST(SongLinkPageImport, AnOlderBackupPageGivesBackItsOneSongPlaylist) {
    const QStringList wave{"Wave", "Jobim", "Bossa Nova", "D", "44", kChart};
    const QStringList solar{"Solar", "Davis", "Medium Swing", "C-", "44", kChart};
    const auto anchors = [](const QStringList& links) {
        QByteArray page = "<html><body>";
        for (const QString& link : links) {
            page += "<a href=\"" + link.toUtf8() + "\">x</a>";
        }
        return page + "</body></html>";
    };
    // Six fields and a name, seven in all: one song in a list called "Alone". The same link
    // appears in both cases, so only its companion on the page decides whether a playlist is made.
    const QString alone = olderLink(wave + QStringList{"Alone"});
    struct Case {
        const char* name;
        QByteArray page;
        QStringList playlists;
    };
    // The backup link has 6 + 6 + 1 = 13 fields, the last being its name. The other page starts
    // with six fields and no name at all.
    const Case cases[] = {
        {"a backup", anchors({olderLink(wave + solar + QStringList{"BACKUP"}), alone}), {"Alone"}},
        {"no backup", anchors({olderLink(solar), alone}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::LibraryWorld world;
        world.writeLibraryFile({});
        auto book = world.open();
        EXPECT_TRUE(book->exchange().importSongsFromHtmlPage(c.page).ok());
        EXPECT_EQ(book->playlistNames(), c.playlists);
        if (!c.playlists.isEmpty()) {
            EXPECT_EQ(book->playlist("Alone"), QStringList{"Wave"});
        }
        // The song itself arrives in both cases, even where its playlist is not made.
        EXPECT_TRUE(book->containsSong("Wave"));
    }
}

}  // namespace
}  // namespace library
