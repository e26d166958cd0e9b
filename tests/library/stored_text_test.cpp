// Texts the library's files cannot keep (U+FFFE, U+FFFF, control characters, lone
// surrogates) once entered through an import or an edit, the command said nothing, and
// the next start set the library or the settings aside: the user saw an empty library.
// Every way in now refuses them; whatever it took, the files give back whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/keyed_archive.h"
#include "library/input_limits.h"
#include "library/library_keys.h"
#include "library_world.h"
#include "model/field_text.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// This is the chart in plain form. Legacy links carry it as it is, while current records and song
// files carry it through ZorviCoder::nascondi, so a test that spoils the chart must do so before
// encoding.
const QString kChart = "[T44C^7   |F7   Z";

struct Hostile {
    const char* name;
    QString text;
    // A lone surrogate has no form in UTF-8 (links, pages) and comes out of a song file's
    // reader as U+FFFD: only the library's own operations can be handed one.
    bool travels;
};

// Each text is appended to an otherwise good value, so the one character is the sole cause of a
// refusal. Tab, line feed and carriage return are allowed in XML, yet they are listed here because
// the rule for fields is stricter. QString(QChar(0)) is a string of length one, not an empty one.
const Hostile kHostile[] = {
    {"U+FFFE", QString(QChar(0xFFFE)), true},
    {"U+FFFF", QString(QChar(0xFFFF)), true},
    {"U+0001", QString(QChar(0x01)), true},
    {"escape", QString(QChar(0x1B)), true},
    {"tab", QStringLiteral("\t"), true},
    {"line feed", QStringLiteral("\n"), true},
    {"carriage return", QStringLiteral("\r"), true},
    {"U+0000", QString(QChar(0)), true},
    {"lone high surrogate", QString(QChar(0xD800)), false},
    {"lone low surrogate", QString(QChar(0xDC00)), false},
};

// The ten fields of a current record, each with a value that counts ("120" tempo, ...).
QStringList recordFields(const QString& title) {
    // The order is the record's own, and the tests index into it: 0 is the title, 3 the style, 6
    // the encoded chart. Changing it means changing the names array of the link test as well.
    return {title,
            "Jobim",
            "Antonio",
            "Bossa Nova",
            "C",
            "5",
            model::ZorviCoder::nascondi(kChart),
            "Bossa Nova",
            "120",
            "3"};
}

// Each record is closed by "===" and whatever follows the last one is the playlist name, so an
// empty name leaves the link ending in the separator. Records come already joined with '='.
QString currentLink(const QStringList& records, const QString& name) {
    QString link = "zorvib://";
    for (const QString& r : records) {
        link += model::escapedStringForURL(r + "===");
    }
    return link + model::escapedStringForURL(name);
}

// Wrapping the fields in an ArchivedObject gives the encoder an object of class "Song" instead of
// a plain dictionary.
QVariant archivedSong(const QVariantMap& fields) {
    return QVariant::fromValue(foundation::ArchivedObject{"Song", fields});
}

// All values are strings, the numbers too, so a test can append a hostile character to whichever
// it picks.
QVariantMap songFileFields(const QString& title) {
    return {{"title", title},          {"composer", "Jobim"},
            {"composerLastName", "A"}, {"style", "Bossa Nova"},
            {"keySignature", "C"},     {"chordProgression", model::ZorviCoder::nascondi(kChart)},
            {"transposition", "5"},    {"playerStyle", "Bossa Nova"},
            {"playerTempo", "120"},    {"playerChoruses", "3"}};
}

class StoredTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library file and the marker must be written before open(), so that the book starts
        // from them. The marker, the song and the playlist "Set" are what a later restart would
        // lose if a file were set aside.
        world.writeLibraryFile({record("Wave", "Jobim", "Bossa Nova", "C", kChart)});
        world.store("ZORVI_MARKER", "kept");
        book = world.open();
        ASSERT_TRUE(book->createPlaylist("Set"));
        ASSERT_TRUE(book->addSongToPlaylist("Set", "Wave"));
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        // Truncating lets the cases reuse one file name without bytes left from a longer file. The
        // QFile closes when the function returns, so the bytes are written out before the importer
        // opens the path.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    // No text of the library may be one its files cannot keep.
    void expectOnlyFieldText() const {
        const LibraryData data = book->snapshot();
        for (const model::Song& song : data.songs) {
            const auto refused = model::refusedField(song);
            // The streamed part runs only when the expectation fails, that is when refused holds a
            // value, so dereferencing it there is in order.
            EXPECT_FALSE(refused) << refused->field.toStdString() << " "
                                  << refused->character.toStdString();
        }
        for (const QString& name : book->playlistNames()) {
            EXPECT_TRUE(model::isFieldText(name)) << name.toStdString();
        }
    }

    // After a save and a restart: every song and playlist is there, the settings too, and
    // nothing was set aside.
    void expectEverythingLoadsWhole() {
        // What is in memory is checked first, so a bad text that got in is reported by its field
        // and not just as a failed reload. The helper destroys the fixture's book, so it has to be
        // the last step of a test.
        expectOnlyFieldText();
        // Titles are sorted on both sides because their order is not under test here; the
        // playlists are compared in order.
        QStringList titles = book->userSongTitles();
        titles.sort();
        const QStringList playlists = book->playlistNames();
        ASSERT_TRUE(book->savePersistenceData().ok());
        ASSERT_TRUE(world.defaults().synchronize().ok());
        // Dropping the old book and reopening the settings leaves the new book nothing but the
        // files to read from.
        book.reset();
        world.reopenDefaults();
        const auto reopened = world.open();
        QStringList reloaded = reopened->userSongTitles();
        reloaded.sort();
        EXPECT_EQ(reloaded, titles);
        EXPECT_EQ(reopened->playlistNames(), playlists);
        EXPECT_EQ(world.defaults().stringForKey("ZORVI_MARKER"), "kept");
        // The search starts at the parent of the documents folder, so it also sees files kept
        // beside that folder. A path containing "corrupt" is taken as the sign of a file set
        // aside.
        QDirIterator it(QFileInfo(world.documents()).path(), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_FALSE(path.contains("corrupt")) << path.toStdString();
        }
    }

    // Members are destroyed in reverse order, so declaring the world before the book keeps its
    // settings and folders alive until the book is gone.
    LibraryWorld world;
    std::unique_ptr<SongBook> book;
    QTemporaryDir files;
};

TEST_F(StoredTextTest, LinksRefuseTheRecordNameTheFieldAndKeepTheGoodSongs) {
    // These are the names a refusal must report, in the order of recordFields, so one index picks
    // both the field to spoil and the name to expect.
    const char* const names[] = {
        "title",         "composer", "composer last name", "style", "key",
        "transposition", "chart",    "player style",       "tempo", "choruses"};
    // All cases share one book, so the counter keeps titles from colliding. The first character
    // uses Good and Bad 0 to 9, Solo 10, Named 11 and 12, and the next one starts at 13.
    int n = 0;
    for (const Hostile& hostile : kHostile) {
        if (!hostile.travels) {
            continue;
        }
        for (int field = 0; field < 10; ++field) {
            SCOPED_TRACE(std::string(hostile.name) + " in the " + names[field]);
            const QString good = QStringLiteral("Good %1").arg(n);
            const QString bad = QStringLiteral("Bad %1").arg(n++);
            QStringList fields = recordFields(bad);
            // The character goes into the chart before encoding; appended afterwards it would
            // spoil the encoded text and not the chart inside it. Other fields simply get it at
            // the end, as in "120" plus a tab for the tempo.
            fields[field] = field == 6 ? model::ZorviCoder::nascondi(kChart + hostile.text)
                                       : fields[field] + hostile.text;
            input::RefusedRecords refused;
            EXPECT_EQ(book->exchange()
                          .importSongsFromUrlString(
                              currentLink({recordFields(good).join('='), fields.join('=')}, "Gig"),
                              false, {}, &refused)
                          .count(),
                      1);
            EXPECT_TRUE(book->containsSong(good));
            EXPECT_FALSE(book->containsSong(bad));
            // When the title is the spoiled field, the two checks cover both ways of going wrong:
            // storing the title with the character, or quietly stripping it and storing the rest.
            EXPECT_FALSE(book->containsSong(bad + hostile.text));
            // An ASSERT is needed here, because first() on an empty list is not allowed. Positions
            // count from 1, so the second record of the link is 2.
            ASSERT_EQ(refused.size(), 1);
            EXPECT_EQ(refused.first().position, 2);
            EXPECT_EQ(refused.first().refusal.reason, input::Refusal::Reason::Character);
            EXPECT_EQ(refused.first().refusal.field, names[field]);
            EXPECT_TRUE(input::refusalMessage(refused.first()).startsWith("Record 2 "))
                << input::refusalMessage(refused.first()).toStdString();
        }
        // The example of the report: the title's U+FFFE in a one-song link.
        const QString title = "Solo" + hostile.text + QString::number(n++);
        input::RefusedRecords refused;
        EXPECT_EQ(book->exchange()
                      .importSongsFromUrlString(
                          "zorvib://" + model::escapedStringForURL(recordFields(title).join('=')),
                          false, {}, &refused)
                      .count(),
                  0);
        EXPECT_EQ(refused.size(), 1);
        // A playlist name the files cannot keep becomes "Playlist".
        const QString a = QStringLiteral("Named %1").arg(n++);
        // Both songs must come in although the name is refused. The name that replaces it is
        // checked at the end of the test, where expectOnlyFieldText goes through the playlist
        // names.
        const QString b = QStringLiteral("Named %1").arg(n++);
        EXPECT_EQ(book->exchange()
                      .importSongsFromUrlString(
                          currentLink({recordFields(a).join('='), recordFields(b).join('=')},
                                      "Gig" + hostile.text),
                          false)
                      .count(),
                  2);
    }
    book->sortEverything();
    expectEverythingLoadsWhole();
}

TEST_F(StoredTextTest, LegacyLinksAndPagesRefuseTheRecordAndSayWhich) {
    int n = 0;
    for (const Hostile& hostile : kHostile) {
        if (!hostile.travels) {
            continue;
        }
        SCOPED_TRACE(hostile.name);
        const QString good = QStringLiteral("Old good %1").arg(n);
        const QString bad = QStringLiteral("Old bad %1").arg(n++);
        // A legacy link is one flat list: six fields for each record, then the playlist name, 13
        // items here. The hostile text sits in the style of the second record.
        const QStringList legacy{good,     "Jobim", "Bossa Nova",           "C", "44", kChart,
                                 bad,      "Jobim", "Bossa" + hostile.text, "C", "44", kChart,
                                 "Old set"};
        input::RefusedRecords refused;
        EXPECT_EQ(
            book->exchange()
                .importSongsFromUrlStringOldFormat(
                    "zorvibook://" + model::escapedStringForURL(legacy.join('=')), {}, &refused)
                .count(),
            1);
        EXPECT_FALSE(book->containsSong(bad));
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.first().position, 2);
        EXPECT_EQ(refused.first().refusal.field, "style");

        // A page: the hostile text escaped in one link, and as it is in another.
        const QString pageGood = QStringLiteral("Page good %1").arg(n);
        const QString escapedBad = QStringLiteral("Page bad %1").arg(n);
        const QString rawBad = QStringLiteral("Page raw %1").arg(n++);
        QStringList escapedFields = recordFields(escapedBad);
        escapedFields[0] += hostile.text;
        QStringList rawFields = recordFields(rawBad);
        rawFields[3] += hostile.text;
        // The whole record is escaped first and only the hostile character is then put back raw,
        // so the '=' signs and the chart stay escaped. The replace works on the escaped record
        // before the scheme is put in front.
        const QString rawLink =
            "zorvib://" + model::escapedStringForURL(rawFields.join('='))
                              .replace(model::escapedStringForURL(hostile.text), hostile.text);
        // Passing the three links in one arg() call fills the places in a single pass. With
        // chained calls, an escape such as %20 in an inserted link could be taken for a place
        // marker by the next call.
        const QByteArray page =
            QStringLiteral(
                "<html><body><a href=\"%1\">a</a><a href=\"%2\">b</a><a href=\"%3\">c</a>"
                "</body></html>")
                .arg(currentLink({recordFields(pageGood).join('=')}, ""),
                     "zorvib://" + model::escapedStringForURL(escapedFields.join('=')), rawLink)
                .toUtf8();
        // The list still holds the refusal of the legacy link, which first() would otherwise
        // return below.
        refused.clear();
        // The raw text may reach the importer as it is, changed or not at all: a page
        // parser has its own ways with it; whatever it gives is held to the same rule.
        EXPECT_GE(book->exchange().importSongsFromHtmlPage(page, &refused).count(), 1);
        EXPECT_TRUE(book->containsSong(pageGood));
        EXPECT_FALSE(book->containsSong(escapedBad + hostile.text));
        // The raw link may add a refusal of its own, so only a minimum is asked. The escaped link
        // comes earlier in the page, so its refusal is the first.
        ASSERT_GE(refused.size(), 1);
        EXPECT_EQ(refused.first().link, 2);
        EXPECT_EQ(refused.first().refusal.field, "title");
        EXPECT_TRUE(input::refusalMessage(refused.first()).startsWith("Link 2, record 1 "))
            << input::refusalMessage(refused.first()).toStdString();
    }
    expectEverythingLoadsWhole();
}

TEST_F(StoredTextTest, SongFilesRefuseTheSongAndSayWhich) {
    // Archive keys and the names shown to the user run in parallel here, in an order that differs
    // from that of recordFields: the chart is at index 5, not 6.
    const char* const fields[] = {"title",         "composer",     "composerLastName",
                                  "style",         "keySignature", "chordProgression",
                                  "transposition", "playerStyle",  "playerTempo",
                                  "playerChoruses"};
    const char* const names[] = {"title", "composer", "composer last name", "style",
                                 "key",   "chart",    "transposition",      "player style",
                                 "tempo", "choruses"};
    int n = 0;
    for (const Hostile& hostile : kHostile) {
        if (!hostile.travels || hostile.text == QString(QChar(0))) {
            continue;  // the archive reader refuses a file with U+0000 whole
        }
        for (size_t f = 0; f < std::size(fields); ++f) {
            SCOPED_TRACE(std::string(hostile.name) + " in " + fields[f]);
            const QString good = QStringLiteral("File good %1").arg(n);
            const QString bad = QStringLiteral("File bad %1").arg(n++);
            QVariantMap badFields = songFileFields(bad);
            const QString key = QString::fromLatin1(fields[f]);
            badFields[key] = key == "chordProgression"
                                 ? model::ZorviCoder::nascondi(kChart + hostile.text)
                                 : badFields[key].toString() + hostile.text;
            // The title is read back after the change, so the dictionary key and the playlist
            // entry match the song's own title even when the title is the spoiled field. In the
            // other nine cases it equals bad.
            const QString badTitle = badFields["title"].toString();
            // The map sorts its keys, which puts "File bad 0" before "File good 0". The position 2
            // expected below is therefore the place in the playlist, not in the dictionary.
            const QVariantMap root{
                {"songDict", QVariantMap{{good, archivedSong(songFileFields(good))},
                                         {badTitle, archivedSong(badFields)}}},
                {"playlist", QVariantList{good, badTitle}}};
            const auto bytes = foundation::KeyedArchive::encode(root);
            ASSERT_TRUE(bytes.ok()) << bytes.error().detail.toStdString();
            input::RefusedRecords refused;
            EXPECT_EQ(
                book->exchange().importUserSongFile(writeFile("Set.zvb", *bytes), &refused).count(),
                1);
            EXPECT_TRUE(book->containsSong(good));
            EXPECT_FALSE(book->containsSong(bad));
            EXPECT_FALSE(book->containsSong(badTitle));
            ASSERT_EQ(refused.size(), 1);
            EXPECT_EQ(refused.first().position, 2);
            EXPECT_EQ(refused.first().refusal.field, names[f]);
        }
    }
    expectEverythingLoadsWhole();
}

// The editor, the playlist screens and the player hand their texts to the library.
TEST_F(StoredTextTest, TheLibrarysOwnOperationsRefuseWhatItCannotStore) {
    int n = 0;
    // Lone surrogates are not skipped here, since the texts reach the book as QStrings with no
    // UTF-8 step between.
    for (const Hostile& hostile : kHostile) {
        SCOPED_TRACE(hostile.name);
        const QString& bad = hostile.text;
        const QString title = QStringLiteral("Typed %1").arg(n++);
        // One title serves all five calls, each with a single spoiled argument. The checks after
        // them show that no call left a song behind.
        EXPECT_FALSE(book->addUserSong(title + bad, "Me", "Funk", "", "E", "[E7   Z"));
        EXPECT_FALSE(book->addUserSong(title, "Me" + bad, "Funk", "", "E", "[E7   Z"));
        EXPECT_FALSE(book->addUserSong(title, "Me", "Funk" + bad, "", "E", "[E7   Z"));
        EXPECT_FALSE(book->addUserSong(title, "Me", "Funk", "", "E" + bad, "[E7   Z"));
        EXPECT_FALSE(book->addUserSong(title, "Me", "Funk", "", "E", "[E7   Z" + bad));
        EXPECT_FALSE(book->containsSong(title));
        EXPECT_FALSE(book->containsSong(title + bad));

        model::Song song = *book->song("Wave");
        song.title = QStringLiteral("Added %1").arg(n++);
        song.composer += bad;
        EXPECT_FALSE(book->addSongToLibrary(song));
        EXPECT_FALSE(book->containsSong(song.title));

        // The song-info fields as the editor saves them.
        for (QString model::Song::*field :
             {&model::Song::composer, &model::Song::composerLastName, &model::Song::style,
              &model::Song::keySignature, &model::Song::timeSignature,
              &model::Song::chordProgression}) {
            // A fresh copy for each field keeps exactly one of them spoiled, so a refusal cannot
            // be owed to the field tried before.
            model::Song edited = *book->song("Wave");
            edited.*field += bad;
            EXPECT_FALSE(book->updateSong(edited));
        }
        EXPECT_EQ(book->song("Wave")->composer, "Jobim");

        EXPECT_FALSE(book->createPlaylist("Gig" + bad));
        EXPECT_FALSE(book->renamePlaylist("Set", "Set" + bad));
        EXPECT_FALSE(book->addSongStyle("Style" + bad));
        book->setPlayerSetting(QString(keys::kPlayerTempo), "140" + bad, "Wave", "Set");
        // The refusal is seen by reading back: this test stores no good tempo for Wave in Set, so
        // a value here could only be the spoiled one.
        EXPECT_FALSE(book->playerSetting(QString(keys::kPlayerTempo), "Wave", "Set"));

        // The settings store refuses what its file cannot hold, and keeps the rest.
        const foundation::Status stored = world.defaults().setObject("SEARCH", "x" + bad);
        // Refusal is demanded only for whole UTF-16 that XML cannot hold, as a value, as a key and
        // nested inside a list. For the other characters the result is left open, but the settings
        // file must still load at the end.
        if (!foundation::PropertyList::isXmlText(bad) && bad.isValidUtf16()) {
            EXPECT_FALSE(stored.ok());
            EXPECT_FALSE(world.defaults().setObject("KEY" + bad, "x").ok());
            EXPECT_FALSE(
                world.defaults().setObject("LIST", QVariantList{QVariantMap{{"k", bad}}}).ok());
        }
    }
    // The unchanged song is accepted, which shows that the refusals above came from the hostile
    // text and not from updateSong turning down everything. "Set" must likewise have survived the
    // refused renames.
    EXPECT_TRUE(book->updateSong(*book->song("Wave")));
    EXPECT_TRUE(book->playlist("Set"));
    expectEverythingLoadsWhole();
}

TEST(StoredText, TheRuleTakesWhatTheFilesKeepAndNothingElse) {
    // The values sit at the edges of the rule: U+FFFD is just below U+FFFE, U+E000 follows the
    // last surrogate, and U+1F3B7 is a proper pair of surrogates. An empty text passes too.
    for (const QString& text :
         {QString("Autumn Leaves"), QString("Caf\u00e9 \u266D"), QString("\U0001F3B7 Sax"),
          QString(QChar(0xFFFD)), QString(QChar(0xE000)), QString(QChar(0x7F)), QString()}) {
        EXPECT_TRUE(model::isFieldText(text)) << text.toStdString();
        EXPECT_TRUE(model::firstRefusedCharacter(text).isEmpty());
    }
    for (const Hostile& hostile : kHostile) {
        // With a letter on each side, a check that looked only at the ends of the text would miss
        // the character.
        EXPECT_FALSE(model::isFieldText("a" + hostile.text + "b")) << hostile.name;
    }
    // The character is reported as "U+" with at least four hex digits in capitals, so 0x1B gives
    // "U+001B". In the last case the "y" after U+DC00 does not make a pair, so the surrogate is
    // named on its own.
    EXPECT_EQ(model::firstRefusedCharacter(QString("Bad") + QChar(0xFFFE)), "U+FFFE");
    EXPECT_EQ(model::firstRefusedCharacter(QString("x") + QChar(0x1B)), "U+001B");
    EXPECT_EQ(model::firstRefusedCharacter(QString("x") + QChar(0xDC00) + "y"), "U+DC00");
}

}  // namespace
}  // namespace library
