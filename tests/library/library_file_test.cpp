// The library file's one-pass reader and writer against the way the library read and
// wrote it before: libplist's parser and tree, records as maps, Song::fromDictionary,
// and libplist's XML writer. Songs, bytes and settings must come out the same.
#include <gtest/gtest.h>

#include <QFile>

#include <plist/plist.h>

#include <cstdlib>

#include "foundation/defaults.h"
#include "foundation/detail/libplist_xml.h"
#include "foundation/property_list.h"
#include "library/library_file.h"
#include "library/song_book.h"
#include "library_world.h"
#include "model/zorvi_coder.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// libplist's own XML for a value (through the binary form, which it reads itself).
QByteArray libplistXml(const QVariant& value) {
    // Only the binary form comes from the foundation's writer. The XML text is made by libplist
    // alone, so it can stand as the expected bytes for the writers compared with it.
    const auto binary =
        foundation::PropertyList::write(value, foundation::PropertyListFormat::Binary);
    // A value the binary writer refuses comes back as empty bytes, with no test failure raised
    // here; the caller's own checks have to show it.
    if (!binary) {
        return {};
    }
    plist_t root = nullptr;
    plist_from_bin(binary->constData(), static_cast<uint32_t>(binary->size()), &root);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    // The constructor copies `length` bytes, so the text can be freed on the next line. The text
    // and the tree are separate allocations, both owned by this function.
    QByteArray bytes(xml, static_cast<qsizetype>(length));
    std::free(xml);  // NOLINT(cppcoreguidelines-no-malloc)
    plist_free(root);
    return bytes;
}

// Null is compared apart from the text because a null QString equals an empty one, yet the two are
// stored differently: null leaves the key out, empty writes an empty string. The checks are
// EXPECTs, so one record shows all its differing fields at once.
void expectSameSong(const model::Song& a, const model::Song& b) {
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.title.isNull(), b.title.isNull());
    EXPECT_EQ(a.composer, b.composer);
    EXPECT_EQ(a.composer.isNull(), b.composer.isNull());
    EXPECT_EQ(a.composerLastName, b.composerLastName);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.keySignature, b.keySignature);
    EXPECT_EQ(a.timeSignature, b.timeSignature);
    EXPECT_EQ(a.chordProgression, b.chordProgression);
    EXPECT_EQ(a.chordProgression.isNull(), b.chordProgression.isNull());
    EXPECT_EQ(a.transposition, b.transposition);
    EXPECT_EQ(a.playerTempo, b.playerTempo);
    EXPECT_EQ(a.playerStyle, b.playerStyle);
    EXPECT_EQ(a.playerChoruses, b.playerChoruses);
    EXPECT_EQ(a.lastUpdated, b.lastUpdated);
}

// Reads `bytes` both ways and compares every record; then writes the songs both ways.
void expectSameAsBefore(const QByteArray& bytes) {
    const auto old = foundation::detail::readXmlThroughLibplist(bytes);
    ASSERT_TRUE(old.ok()) << old.error().detail.toStdString();
    const QVariantList oldRecords = old->toList();
    const auto records = library_file::decodeAll(bytes);
    ASSERT_TRUE(records.ok()) << records.error().detail.toStdString();
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(records->size(), oldRecords.size());

    // The hash keeps no order, so `titles` carries the order in which encode must write.
    // `oldWritten` grows in the same step as `titles`, which keeps both outputs in file order.
    QHash<QString, model::Song> songs;
    QStringList titles;
    QVariantList oldWritten;
    for (qsizetype i = 0; i < oldRecords.size(); ++i) {
        SCOPED_TRACE(i);
        const library_file::Record& record = records->at(i);
        const bool isMap = oldRecords.at(i).typeId() == QMetaType::QVariantMap;
        ASSERT_EQ(record.isDictionary, isMap);
        // Compared before the skip below, so entries that are no dictionary, such as a bare text
        // or the number 7, are checked as well.
        EXPECT_EQ(record.stored(), oldRecords.at(i));
        if (!isMap) {
            continue;
        }
        const model::Song song = record.song();
        expectSameSong(song, model::Song::fromDictionary(oldRecords.at(i).toMap()));
        // The hash holds one song for a title, so only the first of each non-empty title is
        // written. A later duplicate has still been compared as read.
        if (song.title.isEmpty() || songs.contains(song.title)) {
            continue;
        }
        songs.insert(song.title, song);
        titles.append(song.title);
        // The record the library wrote before: the five texts that are set.
        QVariantMap map;
        // An empty text counts as set and goes in; only a null one leaves its key out.
        const auto insertSet = [&map](const char* key, const QString& value) {
            if (!value.isNull()) {
                map.insert(QString::fromLatin1(key), value);
            }
        };
        insertSet("title", song.title);
        insertSet("composer", song.composer);
        insertSet("style", song.style);
        insertSet("keySignature", song.keySignature);
        // The chart is the one text that passes through nascondi on its way to the file. The other
        // four go in as they stand.
        if (!song.chordProgression.isNull()) {
            map.insert("chordProgression", model::ZorviCoder::nascondi(song.chordProgression));
        }
        oldWritten.append(map);
    }
    const auto written = library_file::encode(songs, titles);
    ASSERT_TRUE(written.ok());
    const QByteArray expected = libplistXml(oldWritten);
    if (*written != expected) {
        const QList<QByteArray> a = written->split('\n');
        const QList<QByteArray> b = expected.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] != b[i]) {
                ADD_FAILURE() << "line " << i << ": " << a[i].toStdString() << " | "
                              << b[i].toStdString();
                break;
            }
        }
    }
}

// A failed open is reported and the read then gives empty bytes. decodeAll refuses those, so the
// caller stops at its ASSERT instead of comparing nothing.
QByteArray exercisesBytes() {
    QFile file(":/exercises/Exercises.plist");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Styles, keys and composers repeat with periods 5, 7 and 700: record 36 gets style 1 (Bossa Nova)
// and key 1 (F). Titles and charts end in the index, so no two are alike and expectSameAsBefore
// writes every record. Numbering starts at 0, and the tests below count on it.
QVariantList generatedRecords(int count) {
    const QStringList styles{"Medium Swing", "Bossa Nova", "Even 8ths", "Funk", "Ballad Swing"};
    const QStringList keys{"C", "F", "Bb", "Eb", "G", "D-", "A-"};
    QVariantList records;
    for (int i = 0; i < count; ++i) {
        records.append(record(
            QStringLiteral("Practice Tune %1").arg(i), QStringLiteral("Composer %1").arg(i % 700),
            styles.at(i % styles.size()), keys.at(i % keys.size()),
            model::ZorviCoder::nascondi(
                QStringLiteral(
                    "*A[T44C^7   |A-7   |D-7   |G7   ][E-7 A7 |D-7 G7 |C^7 A7 |D-7 G7 Z %1")
                    .arg(i))));
    }
    return records;
}

TEST(LibraryFile, ReadsAndWritesTheExercisesAsBefore) {
    expectSameAsBefore(exercisesBytes());
}

// The 700 composer names come 14 or 15 times each here, while all 10,000 titles differ.
TEST(LibraryFile, ReadsAndWritesATenThousandSongLibraryAsBefore) {
    expectSameAsBefore(libplistXml(generatedRecords(10000)));
}

TEST(LibraryFile, ReadsOddRecordsAsBefore) {
    // These settings are numbers stored as text, and `numbers` below has other types where texts
    // belong. No particular conversion is demanded, only that both readers end with the same song.
    QVariantMap extra = record("Extra", "Someone", "Funk", "E");
    extra.insert("transposition", "3");
    extra.insert("playerTempo", "180");
    extra.insert("composerLastName", "One");
    extra.insert("lastUpdated", "12");
    QVariantMap numbers;
    numbers.insert("title", qint64(42));
    numbers.insert("composer", true);
    numbers.insert("style", 2.5);
    numbers.insert("keySignature", QVariantList{"C"});
    QVariantMap nested = record("Nested");
    nested.insert("chordProgression", QVariantMap{{"a", QVariantList{qint64(1), "b"}}});
    // Covers markup characters that XML must escape, a character outside the 16-bit range (two
    // QChars), a dictionary without keys, and top-level entries that are no dictionary. The second
    // "Plain" has another composer and chart than the first; it is compared as read but not
    // written.
    const QVariantList records{
        record("Plain", "Kosma <&>", "Medium Swing", "G-", "[T44G-7 |C7 Z"),
        record("Caf\u00e9 \U0001F3B7", "", "", ""),
        QVariantMap{},
        extra,
        numbers,
        nested,
        QStringLiteral("a text"),
        qint64(7),
        QVariantList{"a", QVariantMap{{"b", true}}},
        record("Plain"),
    };
    expectSameAsBefore(libplistXml(records));
}

TEST(LibraryFile, RefusesWhatHoldsNoListOfSongs) {
    // The first two parse but hold a dictionary and a text instead of a list; the last two are an
    // unclosed tag and no bytes at all. All four must give the same error key.
    for (const QByteArray& bytes :
         {libplistXml(QVariantMap{{"a", 1}}), libplistXml(QString("text")), QByteArray("<plist>"),
          QByteArray()}) {
        const auto records = library_file::decodeAll(bytes);
        ASSERT_FALSE(records.ok());
        EXPECT_EQ(records.error().key, "error.library.unreadable");
    }
}

TEST(LibraryFile, AReaderStopsAtTheRecordItWants) {
    const QByteArray bytes = libplistXml(generatedRecords(100));
    int seen = 0;
    // Returning false ends the read. That is no error: the result is ok and its value false tells
    // that the reader was stopped. Titles start at 0, so "Practice Tune 5" is the sixth record and
    // `seen` ends at 6, not 100.
    const auto read = library_file::decode(bytes, [&](library_file::Record&& record) {
        ++seen;
        return record.title != "Practice Tune 5";
    });
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(*read);
    EXPECT_EQ(seen, 6);
}

// The settings file: a large library's defaults through the new reader and writer.
TEST(LibraryFile, TheSettingsOfABigLibraryReadAndWriteAsBefore) {
    LibraryWorld world;
    world.writeLibraryFile(generatedRecords(2000));
    {
        auto book = world.open();
        // Set p takes tunes p * 30 to p * 30 + 29, so the five playlists cover tunes 0 to 149
        // without sharing one.
        for (int p = 0; p < 5; ++p) {
            const QString name = QStringLiteral("Set %1").arg(p);
            book->createPlaylist(name);
            for (int i = 0; i < 30; ++i) {
                book->addSongToPlaylist(name, QStringLiteral("Practice Tune %1").arg(p * 30 + i));
            }
        }
        // The keys go to every seventh tune up to 693 and the tempos to tunes 0 to 99, all within
        // the 2,000 titles in the file.
        for (int i = 0; i < 100; ++i) {
            book->setTransposition(QStringLiteral("Practice Tune %1").arg(i * 7), "", 2, 0);
            book->setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "140",
                                   QStringLiteral("Practice Tune %1").arg(i), "");
        }
        // Takes the title out of the main list, which is why 1,999 entries are expected below.
        book->trashSong("Practice Tune 3");
        ASSERT_TRUE(book->savePersistenceData().ok());
    }
    // Taken from the disk after the book is closed, so both readers get what the save really
    // wrote.
    const QByteArray bytes = world.bytesOf(world.defaultsFile());
    const auto streamed = foundation::PropertyList::readXml(bytes);
    const auto old = foundation::detail::readXmlThroughLibplist(bytes);
    ASSERT_TRUE(streamed.ok());
    ASSERT_TRUE(old.ok());
    EXPECT_EQ(*streamed, *old);
    EXPECT_EQ(streamed->toMap().value("MAIN_SONG_ARRAY").toList().size(), 1999);
    // Equal values are not enough: key order, indentation and escapes must match libplist's output
    // byte for byte.
    EXPECT_EQ(bytes, libplistXml(*old));
}

}  // namespace
}  // namespace library
