/*
 * Builds song files, imports them through the exchange of a SongBook and checks the songs,
 * playlists, keys and player settings that arrive, and whether the file stays on disk. songObject
 * and fileRoot make the values, writeArchive encodes them, and writeFile stores raw bytes, which
 * also lets a test hand in broken ones. A file holds either one bare song or a dictionary of songs
 * with a list of titles, and only the dictionary form leads to a playlist here, named after the
 * file. The last test goes the other way round first: it exports from one library and imports the
 * result into an empty one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/keyed_archive.h"
#include "library/song_file.h"
#include "library_world.h"
#include "model/zorvi_coder.h"

namespace library {
namespace {

using foundation::ArchivedObject;
using testing::LibraryWorld;
using testing::record;

// Kept in plain form here. songObject passes it through nascondi for the archive, and an import
// has to give this plain text back.
const QString kChart = "[T44C^7   |F7   Z";
const QString kTempo = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const QString kStyle = "ZVB_PLAYER_PERSISTENCE_STYLE";

// A song object as a sending program archives it.
QVariant songObject(const QString& title, const QString& composer = "Jobim",
                    const QVariantMap& extra = {}) {
    QVariantMap fields{
        {"title", title},         {"composer", composer},
        {"style", "Bossa Nova"},  {"keySignature", "C"},
        {"timeSignature", "4/4"}, {"chordProgression", model::ZorviCoder::nascondi(kChart)}};
    // Inserted last, so a field in extra replaces the default of the same name.
    fields.insert(extra);
    return QVariant::fromValue(ArchivedObject{"Song", fields});
}

// Without a title list the playlist gets the songs' titles in the order given. The dictionary
// cannot supply that order, because a QVariantMap sorts by key, and two songs with one title would
// leave only the later one in it.
QVariant fileRoot(const QVariantList& songs, QVariantList titles = {}) {
    QVariantMap dict;
    for (const QVariant& song : songs) {
        const QString title = song.value<ArchivedObject>().fields.value("title").toString();
        dict.insert(title, song);
        // Stops once there are as many titles as songs, so a full list passed in stays as it is.
        if (titles.size() < songs.size()) {
            titles.append(title);
        }
    }
    return QVariantMap{{"songDict", dict}, {"playlist", titles}};
}

class SongFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("Wave", "Jobim", "Bossa Nova", "C", kChart),
                                record("Other", "Someone", "Medium Swing", "F")});
        book = world.open();
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        // Truncate lets a test reuse a name with shorter content. The bytes are flushed when file
        // goes out of scope at the return, before the caller imports the path.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    QString writeArchive(const QString& name, const QVariant& root) {
        // The encoded result is used unchecked, so root must be something the archive can hold.
        return writeFile(name, *foundation::KeyedArchive::encode(root));
    }

    LibraryWorld world;
    std::unique_ptr<SongBook> book;
    // The folder and whatever is left in it are removed with the fixture.
    QTemporaryDir files;
};

TEST_F(SongFileTest, BareSongIsImportedOrRecognised) {
    // Title, composer, style, key and chart match the Wave already in the library. It counts as 1
    // and is listed as last imported, but no song is added.
    const QString known = writeArchive("known.zvb", songObject("Wave"));
    EXPECT_EQ(book->exchange().importSongsFromFile(known).count(), 1);
    EXPECT_TRUE(QFileInfo::exists(known));  // nothing new: the file stays
    EXPECT_EQ(book->userSongTitles().count(), 2);
    EXPECT_EQ(book->recentList(RecentList::LastImported), QStringList{"Wave"});

    // The same title with another composer is a different song, so it is stored as "Wave 1". This
    // time something was taken in, and the file is deleted.
    const QString fresh = writeArchive("fresh.zvb", songObject("Wave", "Someone Else"));
    EXPECT_EQ(book->exchange().importSongsFromFile(fresh).count(), 1);
    EXPECT_FALSE(QFileInfo::exists(fresh));
    const auto song = book->song("Wave 1");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->composer, "Someone Else");
    // The archive said "4/4", yet the imported song has an empty time signature.
    EXPECT_EQ(song->timeSignature, "");
    EXPECT_EQ(song->chordProgression, kChart);
    EXPECT_TRUE(book->playlistNames().isEmpty());
}

TEST_F(SongFileTest, DictionaryMakesAPlaylistNamedAfterTheFile) {
    const QVariant root =
        fileRoot({songObject("F1", "J", {{"transposition", "3"}, {"playerTempo", "150"}}),
                  songObject("F2"), songObject("Wave")});
    EXPECT_EQ(book->exchange().importSongsFromFile(writeArchive("Gig.zvb", root)).count(), 3);
    // The file is written again because the first import took in new songs and deleted it. The
    // songs are now recognised, so F1 stays single, but the playlist name is taken and a second
    // list becomes "Gig 1".
    EXPECT_EQ(book->exchange().importSongsFromFile(writeArchive("Gig.zvb", root)).count(), 3);
    EXPECT_EQ(book->playlistNames(), (QStringList{"Gig", "Gig 1"}));
    EXPECT_EQ(book->playlist("Gig"), (QStringList{"F1", "F2", "Wave"}));
    EXPECT_EQ(book->userSongTitles().count("F1"), 1);
    EXPECT_EQ(book->transposition("F1", "Gig"), 3);
    // The key from the file is set for the main library as well as for the new playlist.
    EXPECT_EQ(book->transposition("F1", ""), 3);
    EXPECT_EQ(book->playerSetting(kTempo, "F1", "Gig"), "150");

    // Nothing stands before the extension, so the file gives no name and the playlist is called
    // "Playlist".
    EXPECT_EQ(book->exchange()
                  .importSongsFromFile(
                      writeArchive(".zvb", fileRoot({songObject("N1"), songObject("N2")})))
                  .count(),
              2);
    EXPECT_TRUE(book->playlistNames().contains("Playlist"));
    // With this file name the count is 9999 instead of 2, so a caller cannot take count() as a
    // number of songs in every case. The playlist is still made from the two songs.
    EXPECT_EQ(book->exchange()
                  .importSongsFromFile(writeArchive("BACKUP 2026.zvb",
                                                    fileRoot({songObject("B1"), songObject("B2")})))
                  .count(),
              9999);
    EXPECT_EQ(book->playlist("BACKUP 2026"), (QStringList{"B1", "B2"}));
}

TEST_F(SongFileTest, TrashedNamesakesAndMissingEntries) {
    book->trashSong("Wave");
    book->trashSong("Other");
    // Equal to the trashed song: it comes back; different: numbered, the trashed one stays.
    const QVariant root = fileRoot({songObject("Wave"), songObject("Other", "Not Someone")});
    EXPECT_EQ(book->exchange().importSongsFromFile(writeArchive("t.zvb", root)).count(), 2);
    EXPECT_FALSE(book->isTrashed("Wave"));
    EXPECT_TRUE(book->isTrashed("Other"));
    // The playlist lists the titles the songs ended up with, so it holds "Other 1" and not the
    // "Other" from the file.
    EXPECT_EQ(book->playlist("t"), (QStringList{"Wave", "Other 1"}));

    // Two listed titles, one without a song: the one-song branch, and the count is 1.
    QVariantMap dict{{"M1", songObject("M1", "J", {{"playerTempo", "99"}})},
                     {"ghost", QVariant::fromValue(ArchivedObject{"Song", {{"title", "x"}}})}};
    // Two songs and two titles, so the sizes agree, unlike the count mismatch tested further down.
    // Only M1 is in both.
    const QVariant partial =
        QVariantMap{{"songDict", dict}, {"playlist", QVariantList{"M1", "nope"}}};
    EXPECT_EQ(book->exchange().importSongsFromFile(writeArchive("m.zvb", partial)).count(), 1);
    EXPECT_FALSE(book->playlistNames().contains("m"));
    EXPECT_EQ(book->playerSetting(kTempo, "M1", ""), "99");
}

// Songs the load would drop, and keys outside 0..11, are not taken in.
TEST_F(SongFileTest, LimitsOfTheLoadAndForeignKeys) {
    const QVariant root = fileRoot({songObject(QString(85, 'x')), songObject("E", ""),
                                    songObject("K14", "J", {{"transposition", "14"}}),
                                    songObject("Kneg", "J", {{"transposition", "-2"}}),
                                    songObject("Long composer", QString(61, 'c'))});
    // The count covers the five songs in the file, although just three of them enter the library.
    EXPECT_EQ(book->exchange().importSongsFromFile(writeArchive("limits.zvb", root)).count(), 5);
    EXPECT_FALSE(book->containsSong(QString(85, 'x')));
    EXPECT_FALSE(book->containsSong("Long composer"));
    EXPECT_TRUE(book->containsSong("E"));  // an empty composer is repaired, not dropped
    EXPECT_EQ(book->playlist("limits"), (QStringList{"E", "K14", "Kneg"}));
    EXPECT_EQ(book->transposition("K14", "limits"), std::nullopt);
    EXPECT_EQ(book->transposition("Kneg", ""), std::nullopt);
    // A bad key reads as none even when it is stored, so the getter alone proves little. The
    // stored map shows that 14 was not written.
    EXPECT_FALSE(book->snapshot()
                     .playlists.value("PLAYLISTS_TRANSPOSITIONS")
                     .toMap()
                     .value("limits")
                     .toMap()
                     .contains("K14"));
}

TEST_F(SongFileTest, HostileFilesGiveZeroAndChangeNothing) {
    QVariantMap notSongs{{"songDict", QVariantMap{{"A", "text"}}}, {"playlist", QVariantList{"A"}}};
    // One song but two listed titles. The next two have a number in place of a title, and a list
    // and a map in each other's place.
    QVariantMap mismatch{{"songDict", QVariantMap{{"A", songObject("A")}}},
                         {"playlist", QVariantList{"A", "B"}}};
    QVariantMap numberTitles{{"songDict", QVariantMap{{"A", songObject("A")}}},
                             {"playlist", QVariantList{7}}};
    QVariantMap swapped{{"songDict", QVariantList{songObject("A")}}, {"playlist", QVariantMap{}}};
    // A valid archive, needed so that the truncated case breaks in the middle of real content.
    const QByteArray good = *foundation::KeyedArchive::encode(fileRoot({songObject("Z1")}));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"not an archive", "bplist00 garbage"},
        {"truncated", good.left(good.size() / 2)},
        {"empty dictionary", *foundation::KeyedArchive::encode(QVariantMap{})},
        {"text root", *foundation::KeyedArchive::encode(QString("Wave"))},
        {"other class", *foundation::KeyedArchive::encode(
                            QVariant::fromValue(ArchivedObject{"Chord", {{"title", "A"}}}))},
        {"entries not songs", *foundation::KeyedArchive::encode(notSongs)},
        {"count mismatch", *foundation::KeyedArchive::encode(mismatch)},
        {"titles not texts", *foundation::KeyedArchive::encode(numberTitles)},
        {"kinds swapped", *foundation::KeyedArchive::encode(swapped)},
        {"song without chart", *foundation::KeyedArchive::encode(QVariant::fromValue(
                                   ArchivedObject{"Song", {{"title", "A"}, {"composer", "B"}}}))},
    };
    // Taken once before the loop, so a change made by any case also shows up in the cases after
    // it.
    const LibraryData before = book->snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("hostile.zvb", c.bytes);
        EXPECT_EQ(book->exchange().importSongsFromFile(path).count(), 0);
        // A refused file is left where it is. Deletion follows only when something was imported.
        EXPECT_TRUE(QFileInfo::exists(path));
        const LibraryData after = book->snapshot();
        EXPECT_EQ(after.userSongTitles, before.userSongTitles);
        EXPECT_EQ(after.lastImport, before.lastImport);
        EXPECT_EQ(after.playlists, before.playlists);
    }
    EXPECT_EQ(book->exchange().importSongsFromFile("").count(), 0);
    EXPECT_EQ(book->exchange().importSongsFromFile(files.filePath("missing.zvb")).count(), 0);
}

TEST_F(SongFileTest, UserFileIsCopiedAndOnlyTheCopyDeleted) {
    const QString mine = writeArchive("Band.zvb", fileRoot({songObject("U1"), songObject("U2")}));
    EXPECT_EQ(book->exchange().importUserSongFile(mine).count(), 2);
    EXPECT_TRUE(QFileInfo::exists(mine));
    // The playlist still gets the name of the user's file, although the import works on a copy.
    EXPECT_EQ(book->playlist("Band"), (QStringList{"U1", "U2"}));
    // Files and folders both count here, so a leftover copy or a helper folder would fail the
    // check.
    EXPECT_TRUE(QDir(book->exchange().inboxFolder())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_EQ(book->exchange().importUserSongFile(files.filePath("missing.zvb")).count(), 0);
}

TEST_F(SongFileTest, WrittenFilesImportIntoAnEmptyLibrary) {
    book->createPlaylist("Set");
    book->addSongToPlaylist("Set", "Wave");
    book->addSongToPlaylist("Set", "Other");
    // Wave is in C, key 0, so 5 is a real choice and has to travel with the exported playlist.
    book->setTransposition("Wave", "Set", 5, 0);
    book->setPlayerSetting(kStyle, "Bossa", "Other", "Set");
    const auto playlist = book->exchange().dataForPlaylist(QString("Set"));
    // No name means the whole library, while an unknown name below gives no data at all instead of
    // an empty file.
    const auto whole = book->exchange().dataForPlaylist(std::nullopt);
    const auto one = book->exchange().dataForSong(*book->song("Wave"), "Set");
    ASSERT_TRUE(playlist && whole && one);
    EXPECT_EQ(book->exchange().dataForPlaylist(QString("No such")), std::nullopt);

    // A second world without songs, so whatever is found in it must have come from the exported
    // files.
    LibraryWorld other;
    other.writeLibraryFile({});
    auto empty = other.open();
    EXPECT_EQ(empty->exchange().importSongsFromFile(writeFile("Set.zvb", *playlist)).count(), 2);
    EXPECT_EQ(empty->playlist("Set"), (QStringList{"Wave", "Other"}));
    EXPECT_EQ(empty->transposition("Wave", "Set"), 5);
    EXPECT_EQ(empty->playerSetting(kStyle, "Other", "Set"), "Bossa");
    EXPECT_TRUE(empty->song("Wave")->isEqualToSong(*book->song("Wave")));
    // Wave came in with Set.zvb already, so it is recognised and counted without a numbered copy.
    EXPECT_EQ(empty->exchange().importSongsFromFile(writeFile("one.zvb", *one)).count(), 1);
    EXPECT_EQ(empty->exchange().importSongsFromFile(writeFile("All.zvb", *whole)).count(), 2);
    EXPECT_EQ(empty->playlist("All"), book->userSongTitles());
    // Three imports brought five songs in all, and still only Wave and Other exist.
    EXPECT_EQ(empty->userSongTitles().size(), 2);
}

}  // namespace
}  // namespace library
