/*
 * Checks the exercise charts that SongBook supplies. One test turns each record into a song and
 * holds its style and key against the model's catalogues, then parses the chart both as written
 * and with repeats unfolded. The other picks five charts by title and compares their bar counts in
 * the two forms.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "library/song_book.h"
#include "model/catalogues.h"
#include "model/chart_parser.h"
#include "model/keys.h"

namespace library {
namespace {

// Flattens the catalogue's families into one set, so a style can be looked up without knowing its
// family.
QSet<QString> catalogueStyles() {
    QSet<QString> names;
    const auto catalogue = model::stylesCatalogue();
    for (const QStringList& family : catalogue) {
        for (const QString& name : family) {
            names.insert(name);
        }
    }
    return names;
}

// Every key name the key table reads.
bool isKeyName(const QString& key) {
    const bool minor = model::isMinorKey(key);
    const int value = model::integerValueOfKeySignature(key);
    // A key counts as known when its name survives the trip to a number and back. F# and D#- are
    // let through by name, as spellings the trip need not give back.
    return model::nameOfKeySignatureValue(value, minor) == key || key == "F#" || key == "D#-";
}

TEST(Exercises, EveryChartParsesAndPlaysAStyleOfTheCatalogue) {
    const QVariantList records = SongBook::exerciseRecords();
    // The bounds catch a list that has come out empty, which would let the loop below pass without
    // checking a chart.
    ASSERT_GE(records.size(), 20);
    ASSERT_LE(records.size(), 40);
    const QSet<QString> styles = catalogueStyles();
    QSet<QString> titles;
    for (const QVariant& entry : records) {
        const model::Song song = model::Song::fromDictionary(entry.toMap());
        SCOPED_TRACE(song.title.toStdString());
        EXPECT_FALSE(titles.contains(song.title));
        titles.insert(song.title);
        EXPECT_FALSE(song.composer.isEmpty());
        EXPECT_TRUE(styles.contains(song.style)) << song.style.toStdString();
        EXPECT_TRUE(isKeyName(song.keySignature)) << song.keySignature.toStdString();
        // Both forms are parsed because a broken jump or ending may only show once the repeats are
        // unfolded.
        for (const bool unfold : {false, true}) {
            model::ParseOptions options;
            options.unfoldingRepeats = unfold;
            const auto parse = model::createChorusArray(song, options);
            // This must be an ASSERT: the lines below read the bars out of the result.
            ASSERT_TRUE(parse) << parse.error().key.toStdString();
            EXPECT_GE(parse->bars.size(), 4);
            for (const model::Measure& bar : parse->bars) {
                EXPECT_FALSE(bar.chords.isEmpty());
            }
        }
    }
}

// The unfolded forms the jump and repeat charts are written to give.
TEST(Exercises, JumpsAndRepeatsUnfoldAsWritten) {
    // Bar counts of one chart in its two forms. The blues has 13 written bars, and its twelve bar
    // chorus played three times plus one more bar gives 37.
    struct Case {
        const char* title;
        qsizetype writtenBars;
        qsizetype playedBars;
    };
    const Case cases[] = {
        {"Sign and Coda", 24, 24 + 13},        // D.S. replays A and B up to the coda bar
        {"Top to Fine", 24, 24 + 16},          // D.C. replays A and B
        {"Top to Coda", 21, 21 + 7},           // D.C. replays up to the coda bar
        {"Rhythm Changes in Bb", 26, 26 + 6},  // the first ending replays six bars
        {"Jazz Blues in Bb, Three Choruses", 13, 12 * 3 + 1},
    };
    QHash<QString, model::Song> songs;
    for (const QVariant& entry : SongBook::exerciseRecords()) {
        const model::Song song = model::Song::fromDictionary(entry.toMap());
        songs.insert(song.title, song);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // QHash::value returns a default song for an unknown title, so without this a renamed
        // chart would show up only as a puzzling bar count.
        ASSERT_TRUE(songs.contains(c.title));
        model::ParseOptions written;
        model::ParseOptions played;
        played.unfoldingRepeats = true;
        EXPECT_EQ(model::createChorusArray(songs.value(c.title), written)->bars.size(),
                  c.writtenBars);
        EXPECT_EQ(model::createChorusArray(songs.value(c.title), played)->bars.size(),
                  c.playedBars);
    }
}

}  // namespace
}  // namespace library
