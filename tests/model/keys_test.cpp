/*
 * Pins the pitch arithmetic behind transposition, from key and note names as numbers, through the
 * table of spelling rows, up to chords, chart text and parsed bars. Pitches are semitones from 0
 * to 11, and a minor key carries the value of its relative major, so "A-" is 0 like "C". The later
 * tests build on the earlier ones: a wrong key value or row also shows up as a wrong chord or
 * chart. Many cases fix the spelling as well as the pitch, since Gb and F# sound the same but are
 * written differently.
 */
#include <gtest/gtest.h>

#include "model/chord.h"
#include "model/keys.h"
#include "model/measure.h"
#include "test_support.h"

namespace model {
namespace {

TEST(Keys, NamesAndValues) {
    struct Case {
        const char* name;
        int value;
    };
    // Names outside the supported keys give 0, the value of C: "C#" is 0 here and not 1, and lower
    // case "c" is no key either.
    const Case cases[] = {{"C", 0},   {"A-", 0},   {"F#", 6},  {"Gb", 6}, {"D#-", 6}, {"Eb-", 6},
                          {"B", 11},  {"G#-", 11}, {"C#", 0},  {"Cb", 0}, {"", 0},    {"c", 0},
                          {"C#-", 4}, {"Bb-", 1},  {"Bb", 10}, {"123", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(integerValueOfKeySignature(QString::fromUtf8(c.name)), c.value);
    }
    // Value 12 lies one past the last key and gives the text "123", which the cases above read
    // back as 0.
    const char* major[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B", "123"};
    const char* minor[] = {"A-", "Bb-", "B-",  "C-", "C#-", "D-", "Eb-",
                           "E-", "F-",  "F#-", "G-", "G#-", "123"};
    for (int v = 0; v <= 12; ++v) {
        EXPECT_EQ(nameOfKeySignatureValue(v, false).toStdString(), major[v]);
        EXPECT_EQ(nameOfKeySignatureValue(v, true).toStdString(), minor[v]);
    }
}

TEST(Keys, NoteValues) {
    struct Case {
        const char* note;
        const char* key;
        int value;
    };
    // In the minor keys here notes count from A, whatever the tonic: E in "E-" is 7 and not 0. In
    // C they count from C, so Cb is 11.
    const Case cases[] = {{"A", "E-", 0}, {"E", "E-", 7},  {"C", "A-", 3}, {"B#", "C", 0},
                          {"Fb", "C", 4}, {"Cb", "C", 11}, {"E#", "C", 0}, {"A#", "C", 10},
                          {"G#", "C", 8}, {"x", "C", 0},   {"B", "A-", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(integerValueOfNoteName(QString::fromUtf8(c.note), QString::fromUtf8(c.key)),
                  c.value);
    }
}

// Every row spells the notes d semitones above its tonic, so a typo in a row shows up.
TEST(Keys, SpellingTableSpellsTheRightPitches) {
    // F# and D#- have no row of their own. A chord in F# moved by 12 comes out as Gb, as the
    // transposition tests below expect.
    const QStringList names = transpositionRowNames();
    EXPECT_EQ(names.size(), 48);
    EXPECT_FALSE(names.contains(QStringLiteral("F#")));
    EXPECT_FALSE(names.contains(QStringLiteral("D#-")));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QStringList& row = transpositionRow(name);
        ASSERT_EQ(row.size(), 12);
        const int tonic = pitchValueOfNoteName(row.first());
        QString key = name;
        // The "i" marks a further row for the same key and is no part of the key's name, so it
        // comes off before the key is valued.
        if (key.endsWith(u'i')) {
            key.chop(1);
        }
        // The value of a minor key is its relative major's, and the minor tonic lies 9 semitones
        // above that: "E-" is 7, and (7 + 9) % 12 is 4, the pitch of E.
        const int expectedTonic = isMinorKey(key) ? (integerValueOfKeySignature(key) + 9) % 12
                                                  : integerValueOfKeySignature(key);
        EXPECT_EQ(tonic, expectedTonic);
        for (int d = 0; d < 12; ++d) {
            EXPECT_EQ(pitchValueOfNoteName(row.at(d)), (tonic + d) % 12) << d;
        }
    }
    // The pitch loop can't tell Cb from B, so whole rows are compared here to hold the spelling
    // too.
    EXPECT_EQ(transpositionRow(QStringLiteral("Ci")).join(u' '), u"C C# D D# E F F# G G# A Bb B");
    EXPECT_EQ(transpositionRow(QStringLiteral("Bbi")).join(u' '), u"Bb B C Db D Eb E F F# G Ab A");
    EXPECT_EQ(transpositionRow(QStringLiteral("Gb")).join(u' '), u"Gb G Ab A Bb Cb C Db D Eb E F");
    EXPECT_EQ(transpositionRow(QStringLiteral("Ebi")), transpositionRow(QStringLiteral("Eb")));
}

TEST(Keys, TransposesChords) {
    struct Case {
        const char* key;
        int by;
        Chord chord;
        const char* expected;
    };
    // Root and bass are respelled separately: Ab and G# are both pitch 8, and up 10 they become Gb
    // and F#. An empty bass leaves no slash in the description.
    const Case cases[] = {
        {"C", 2, {"C", "^7", "E", 2}, "D^7/F#"}, {"C", 2, {"D", "-7", "", 2}, "E-7"},
        {"C", 10, {"Ab", "", "G#", 1}, "Gb/F#"}, {"A-", 2, {"A", "-7", "F#", 1}, "B-7/G#"},
        {"F#", 12, {"F#", "7", "", 1}, "Gb7"},   {"C", 1, {"Cb", "", "", 1}, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const Chord moved = c.chord.transposedChordBy(c.by, QString::fromUtf8(c.key));
        EXPECT_EQ(moved.description().toStdString(), c.expected);
        EXPECT_EQ(moved.cells, c.chord.cells);
    }
}

TEST(Keys, TransposesChartText) {
    struct Case {
        const char* key;
        int by;
        const char* chart;
        const char* expected;
    };
    // Letters in rehearsal marks, staff text and starred qualities stay put. Fb7 reads as root F
    // with "b7" after it, so up 1 it becomes Gb plus "b7", written Gbb7. Charts that break off
    // inside a chord, a starred quality or a text must keep their remaining characters.
    const Case cases[] = {
        {"C", 3, "*A[T44Bb7b9(E7#9) <D.C. al Coda> Z", "*A[T44Db7b9(G7#9) <D.C. al Coda> Z"},
        {"C", 2, "[C^7/E W/G |", "[D^7/F# W/A |"},
        {"C", 2, "[C*m7 b9*/E |", "[D*m7 b9*/F# |"},
        {"C", 1, "[Fb7 B#9 E# Cb |", "[Gbb7 C#9 F# C |"},
        {"F#", 12, "[F# |", "[Gb |"},
        {"C", 2, "[C7 |D", "[D7 |E"},
        {"C", 2, "[C7/E", "[D7/F#"},
        {"C", 2, "[C*free", "[D*free"},
        {"C", 2, "[C <text", "[D <text"},
        {"C", 2, "[C7/|D |", "[D7/|E |"},
        {"C", 2, "", ""},
        {"A-", 2, "[A-7/F# ]", "[B-7/G# ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        EXPECT_EQ(
            transposeChordProgression(QString::fromUtf8(c.chart), QString::fromUtf8(c.key), c.by)
                .toStdString(),
            c.expected);
    }
}

TEST(Keys, TransposesBars) {
    const auto bars = test::parseBars(QStringLiteral("[C7/E |"));
    ASSERT_EQ(bars.size(), 1);
    const Measure& bar = bars.first();
    const Measure same = bar.transposedMeasureBy(24, QStringLiteral("C"), false);
    EXPECT_EQ(same, bar);
    // Whole octaves drop out: 24 leaves the bar equal to the original, and 14 moves it like 2.
    const Measure moved = bar.transposedMeasureBy(14, QStringLiteral("C"), false);
    EXPECT_EQ(moved.chords.first().description(), u"D7/F#");
    EXPECT_EQ(moved.markedChordProgression.text(), u"[MD7/F# |");
    // With the last argument true the chords still move, but the marked text keeps the written
    // C7/E.
    const Measure numbers = bar.transposedMeasureBy(2, QStringLiteral("C"), true);
    EXPECT_EQ(numbers.chords.first().description(), u"D7/F#");
    EXPECT_EQ(numbers.markedChordProgression.text(), u"[MC7/E |");
}

}  // namespace
}  // namespace model
