// What every importer refuses before it adds anything: control characters in any field
// (a "%00" once made the whole save fail, the good songs of the link with it), inputs
// past their size, and files that are no regular files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "foundation/keyed_archive.h"
#include "library/input_limits.h"
#include "library_world.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// The chart in plain text. Current records and song files carry it through nascondi, while legacy
// links carry it as it stands.
const QString kChart = "[T44C^7   |F7   Z";

// The ten fields of a current record; `field` gets `bad` in it.
QString currentRecord(const QString& title, int field = -1, const QString& bad = {}) {
    // The positions matter, as the tests address fields by index: 0 title, 1 composer, 2 composer
    // last name, 3 style, 4 key, 6 chart, 7 player style.
    QStringList fields{
        title,        "Jobim", "", "Bossa Nova", "C", "", model::ZorviCoder::nascondi(kChart),
        "Bossa Nova", "0",     "0"};
    if (field >= 0) {
        // The chart gets the bad text before it is encoded, so the control sits in the chart
        // itself and not in its encoded form. An empty field gets an x first, so the control is
        // never its only content: field 2 with a newline becomes x and the newline.
        fields[field] = field == 6 ? model::ZorviCoder::nascondi(kChart + bad)
                                   : (fields[field].isEmpty() ? QString("x") : fields[field]) + bad;
    }
    return fields.join('=');
}

// Each record is closed by three equals signs and the playlist name follows the last one. One
// record R with the name Set is R===Set before escaping; an empty name leaves the separator at the
// end.
QString currentLink(const QStringList& records, const QString& name) {
    QString link = "zorvib://";
    for (const QString& r : records) {
        link += model::escapedStringForURL(r + "===");
    }
    return link + model::escapedStringForURL(name);
}

// Six legacy fields: title, composer, style, key, time signature, plain chart.
QStringList legacyGroup(const QString& title, int field = -1, const QString& bad = {}) {
    // The chart is plain in this format, so the bad text can be appended to any of the six fields
    // in the same way.
    QStringList group{title, "Jobim", "Bossa Nova", "C", "44", kChart};
    if (field >= 0) {
        group[field] += bad;
    }
    return group;
}

// The fields form one flat list without record separators, so the importer has only their number
// to go by: two songs and a playlist name make 6 + 6 + 1 = 13.
QString legacyLink(const QStringList& fields) {
    return "zorvibook://" + model::escapedStringForURL(fields.join('='));
}

// Gives each test a library that already holds the song Wave, and a separate temporary folder for
// the files to import.
class ImportBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("Wave", "Jobim", "Bossa Nova", "C", kChart)});
        book = world.open();
    }
    // The good song reached the library file and the refused one did not.
    void expectOnlyTheGoodSongSaved(const QString& good, const QString& refused) {
        // Looks in three places: the open book, the file it saves, and a second book opened on
        // that file. A song accepted in memory but lost in saving would pass the first check only.
        EXPECT_TRUE(book->containsSong(good));
        ASSERT_TRUE(book->savePersistenceData().ok());
        QStringList saved;
        for (const QVariant& entry : world.readLibraryFile()) {
            saved.append(entry.toMap().value("title").toString());
        }
        EXPECT_TRUE(saved.contains(good)) << saved.join(", ").toStdString();
        // QStringList::filter matches parts of a title, so a refused title saved with its control
        // character still attached is found as well.
        EXPECT_EQ(saved.filter(refused).size(), 0);
        EXPECT_TRUE(world.open()->containsSong(good));
    }
    // Truncate lets a test write the same name again and again. The QFile is closed when the
    // function returns, so the bytes are written out before the caller uses the path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    LibraryWorld world;
    std::unique_ptr<SongBook> book;
    QTemporaryDir files;
};

// The zero character is built from a QChar because a string literal would end at it and give an
// empty string. 0x1F is the last control character before the blank.
const QString kControls[] = {QString(QChar(0)), QString(QChar(1)), QString(QChar(0x1F)), "\n"};

TEST_F(ImportBoundsTest, ACurrentLinkRefusesControlsInEveryFieldAndKeepsTheGoodSongs) {
    struct Field {
        const char* name;
        int index;
    };
    const Field fields[] = {{"title", 0}, {"composer", 1}, {"composer last name", 2}, {"style", 3},
                            {"key", 4},   {"chart", 6},    {"player style", 7}};
    // The passes share one book, so each needs fresh titles. The number goes up in the statement
    // for the refused song, which gives both songs of a pass the same one.
    int n = 0;
    for (const Field& field : fields) {
        for (const QString& control : kControls) {
            SCOPED_TRACE(std::string(field.name) + " " + std::to_string(control.at(0).unicode()));
            const QString good = QStringLiteral("Good %1").arg(n);
            const QString refused = QStringLiteral("Refused %1").arg(n++);
            const QString link = currentLink(
                {currentRecord(good), currentRecord(refused, field.index, control)}, "Set");
            // Two records go in and one song comes out: the refusal concerns the single record,
            // not the link.
            EXPECT_EQ(book->exchange().importSongsFromUrlString(link, false).count(), 1);
            EXPECT_FALSE(book->containsSong(refused));
            expectOnlyTheGoodSongSaved(good, refused);
        }
    }
}

TEST_F(ImportBoundsTest, ALegacyLinkRefusesControlsInEveryFieldAndKeepsTheGoodSongs) {
    const char* const names[] = {"title", "composer", "style", "key", "time signature", "chart"};
    int n = 0;
    // The field numbers follow both the names above and the order in which legacyGroup lays out
    // its fields.
    for (int field = 0; field < 6; ++field) {
        for (const QString& control : kControls) {
            SCOPED_TRACE(std::string(names[field]) + " " + std::to_string(control.at(0).unicode()));
            const QString good = QStringLiteral("Old good %1").arg(n);
            const QString refused = QStringLiteral("Old refused %1").arg(n++);
            const QStringList fields =
                legacyGroup(good) + legacyGroup(refused, field, control) + QStringList{"Set"};
            EXPECT_EQ(
                book->exchange().importSongsFromUrlStringOldFormat(legacyLink(fields)).count(), 1);
            EXPECT_FALSE(book->containsSong(refused));
            expectOnlyTheGoodSongSaved(good, refused);
        }
    }
}

// The control leaves the name, which keeps the rest (it once became "Playlist").
TEST_F(ImportBoundsTest, APlaylistNameLosesItsControl) {
    for (const QString& control : kControls) {
        const QString name = "Gig" + control;
        // The character's code goes into the titles, and a final 1 or 2 tells the two link formats
        // apart. For the newline, code 10, they are A101 and B101, then A102 and B102, so no song
        // is met twice.
        const QString a = "A" + QString::number(control.at(0).unicode());
        const QString b = "B" + QString::number(control.at(0).unicode());
        EXPECT_EQ(
            book->exchange()
                .importSongsFromUrlString(
                    currentLink({currentRecord(a + "1"), currentRecord(b + "1")}, name), false)
                .count(),
            2);
        EXPECT_EQ(book->exchange()
                      .importSongsFromUrlStringOldFormat(legacyLink(
                          legacyGroup(a + "2") + legacyGroup(b + "2") + QStringList{name}))
                      .count(),
                  2);
    }
    for (const QString& name : book->playlistNames()) {
        // Once its control is gone each name is Gig again. Later playlists may therefore carry an
        // addition after a blank, but must keep the stem.
        EXPECT_TRUE(name == "Gig" || name.startsWith("Gig ")) << name.toStdString();
        EXPECT_FALSE(input::holdsControlCharacter(name));
    }
    ASSERT_TRUE(book->savePersistenceData().ok());
    // Four controls times two link formats make eight playlists, and they must still be there
    // after saving and reopening.
    EXPECT_EQ(world.open()->playlistNames().size(), 8);
}

TEST_F(ImportBoundsTest, APageRefusesTheLinkWithAControlAndKeepsTheOthers) {
    const QString good = currentLink({currentRecord("Page good")}, "");
    // This link is a bare record, with neither separator nor playlist name after it.
    const QString bad =
        "zorvib://" + model::escapedStringForURL(currentRecord("Page bad", 0, QString(QChar(0))));
    // Passing both links to one arg call fills the two marks in a single pass. With two chained
    // calls, percent escapes inside the first link could be taken for further marks.
    const QByteArray page = QStringLiteral(
                                "<html><body><a href=\"%1\">a</a><a href=\"%2\">b</a>"
                                "</body></html>")
                                .arg(good, bad)
                                .toUtf8();
    EXPECT_EQ(book->exchange().importSongsFromHtmlPage(page).count(), 1);
    EXPECT_FALSE(book->containsSong("Page bad"));
    EXPECT_FALSE(book->containsSong(QStringLiteral("Page bad") + QChar(0)));
    expectOnlyTheGoodSongSaved("Page good", "Page bad");
}

TEST_F(ImportBoundsTest, ASongFileRefusesControlsInEveryField) {
    const char* const fields[] = {"title",        "composer",         "style",
                                  "keySignature", "chordProgression", "playerStyle"};
    int n = 0;
    for (const char* field : fields) {
        for (const QString& control : {QString(QChar(1)), QString(QChar(0x1F)), QString("\t")}) {
            SCOPED_TRACE(field);
            const QString good = QStringLiteral("File good %1").arg(n);
            const QString refused = QStringLiteral("File refused %1").arg(n++);
            // Builds one archived song. A null badField leaves it unaltered; otherwise that one
            // value gets the bad text, and the chart again gets it before encoding.
            const auto song = [](const QString& title, const char* badField, const QString& bad) {
                QVariantMap values{{"title", title},
                                   {"composer", "Jobim"},
                                   {"style", "Bossa Nova"},
                                   {"keySignature", "C"},
                                   {"chordProgression", model::ZorviCoder::nascondi(kChart)},
                                   {"playerStyle", "Bossa Nova"}};
                if (badField != nullptr) {
                    const QString key = QString::fromLatin1(badField);
                    values[key] = key == "chordProgression"
                                      ? model::ZorviCoder::nascondi(kChart + bad)
                                      : values[key].toString() + bad;
                }
                return QVariant::fromValue(foundation::ArchivedObject{"Song", values});
            };
            // The title is also the key in the song dictionary and the entry in the playlist, so
            // the control has to appear in all three to make a consistent file.
            const QString refusedTitle = QString(field) == "title" ? refused + control : refused;
            const QVariantMap root{
                {"songDict", QVariantMap{{good, song(good, nullptr, {})},
                                         {refusedTitle, song(refused, field, control)}}},
                {"playlist", QVariantList{good, refusedTitle}}};
            const auto bytes = foundation::KeyedArchive::encode(root);
            ASSERT_TRUE(bytes.ok());
            EXPECT_EQ(book->exchange().importUserSongFile(writeFile("Set.zvb", *bytes)).count(), 1);
            EXPECT_FALSE(book->containsSong(refused));
            // Looks for the title with the control as well, since a song stored with it would not
            // be found under the plain title.
            EXPECT_FALSE(book->containsSong(refused + control));
            expectOnlyTheGoodSongSaved(good, refused);
        }
    }
}

TEST_F(ImportBoundsTest, InputsPastTheirSizeAreRefused) {
    // The link starts with a well formed record, so what is left to refuse it for is the padding
    // that follows.
    QString huge = currentLink({currentRecord("Huge")}, "");
    huge += QString(input::kMaxLinkLength, QLatin1Char('a'));
    EXPECT_EQ(book->exchange().importSongsFromUrlString(huge, false).count(), 0);
    EXPECT_EQ(book->exchange()
                  .importSongsFromUrlStringOldFormat(
                      "zorvibook://" + QString(input::kMaxLinkLength, QLatin1Char('a')))
                  .count(),
              0);
    // The link on this page is good and the blanks after it are harmless in HTML; together they
    // put the page past its bound.
    QByteArray page =
        "<a href=\"" + currentLink({currentRecord("Paged")}, "").toUtf8() + "\">x</a>";
    page += QByteArray(input::kMaxPageBytes, ' ');
    EXPECT_EQ(book->exchange().importSongsFromHtmlPage(page).count(), 0);
    EXPECT_FALSE(book->containsSong("Paged"));
    // A chart of more than the bound in a link, as in a legacy link.
    const QString longChart = "[T44" + QString(input::kMaxChartLength, QLatin1Char(' ')) + "C Z";
    QStringList fields{
        "Long", "Jobim", "", "Bossa Nova", "C", "", model::ZorviCoder::nascondi(longChart),
        "",     "0",     "0"};
    EXPECT_EQ(book->exchange()
                  .importSongsFromUrlString(
                      "zorvib://" + model::escapedStringForURL(fields.join('=')), false)
                  .count(),
              0);
    EXPECT_EQ(book->exchange()
                  .importSongsFromUrlStringOldFormat(
                      legacyLink({"Long", "Jobim", "Bossa Nova", "C", "44", longChart}))
                  .count(),
              0);
    EXPECT_FALSE(book->containsSong("Long"));
    // A song file past its bound is refused unread.
    const QString big = writeFile("Big.zvb", QByteArray(input::kMaxSongFileBytes + 1, 'x'));
    EXPECT_EQ(book->exchange().importUserSongFile(big).count(), 0);
    EXPECT_EQ(book->exchange().importSongsFromFile(big).count(), 0);
}

TEST_F(ImportBoundsTest, SpecialFilesAreRefusedUnreadAndTheInboxStaysEmpty) {
    const QString fifo = QDir(files.path()).filePath("Pipe.zvb");
    // Opening a pipe for reading normally waits until somebody writes to it, so an importer that
    // simply opened this path would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(book->exchange().importUserSongFile(fifo).count(), 0);
    EXPECT_EQ(book->exchange().importSongsFromFile(fifo).count(), 0);
    // This device delivers bytes without end, so reading until the end of the file would never
    // finish.
    EXPECT_EQ(book->exchange().importUserSongFile("/dev/zero").count(), 0);
    EXPECT_EQ(book->exchange().importSongsFromFile("/dev/zero").count(), 0);
    EXPECT_EQ(book->exchange().importUserSongFile(files.path()).count(), 0);
    // Pipe, device and folder share one error key. The cases below show that a missing file and
    // one that is too large are told apart from it.
    for (const QString& path : {fifo, QString("/dev/zero"), files.path()}) {
        const auto read = input::readInputFile(path, 1 << 20);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().key, "IMPORT_NOT_A_REGULAR_FILE");
    }
    const auto missing = input::readInputFile(QDir(files.path()).filePath("none.html"), 100);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().key, "IMPORT_UNREADABLE_FILE");
    // 101 bytes against a limit of 100: a regular file, so the size check is the one that has to
    // answer.
    const auto large = input::readInputFile(writeFile("large.html", QByteArray(101, 'x')), 100);
    ASSERT_FALSE(large.ok());
    EXPECT_EQ(large.error().key, "IMPORT_FILE_TOO_LARGE");

    // A refused song file, and one whose song the library holds, leave no copy behind.
    EXPECT_EQ(
        book->exchange().importUserSongFile(writeFile("Broken.zvb", "not an archive")).count(), 0);
    // Here the root of the archive is a single song object, not a dictionary of songs with a
    // playlist as in the earlier test.
    const auto wave = foundation::KeyedArchive::encode(QVariant::fromValue(
        foundation::ArchivedObject{"Song",
                                   {{"title", "Wave"},
                                    {"composer", "Jobim"},
                                    {"style", "Bossa Nova"},
                                    {"keySignature", "C"},
                                    {"chordProgression", model::ZorviCoder::nascondi(kChart)}}}));
    ASSERT_TRUE(wave.ok());
    const QString known = writeFile("Wave.zvb", *wave);
    // The count is 1 although SetUp already put Wave into the library, so a song already held is
    // still reported in the result.
    EXPECT_EQ(book->exchange().importUserSongFile(known).count(), 1);
    EXPECT_TRUE(QFile::exists(known));  // the user's own file is never touched
    const QDir inbox(book->exchange().inboxFolder());
    // A folder that was never created is as good as an empty one.
    EXPECT_TRUE(!inbox.exists() ||
                inbox.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << inbox.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ").toStdString();
}

}  // namespace
}  // namespace library
