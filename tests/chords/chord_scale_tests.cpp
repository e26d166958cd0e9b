/*
 * Checks which scales are offered for a chord and that they fit its tones. Grades such as "b3" or
 * "#11" are turned into semitones by local helpers, independent of the tables, and the embedded
 * tables are then searched for scales that miss a chord tone. Other tests build ChordScaleTables
 * from small maps to show how wrong entries are handled. A chord reaches its scales through its
 * quality key, so spelling variants have to meet in the same key before the lookup.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include "chords/chord_scale_tables.h"

using namespace chords;

namespace {

model::Chord chord(const char* root, const char* quality = "", const char* bass = "") {
    model::Chord c;
    c.root = QString::fromUtf8(root);
    c.quality = QString::fromUtf8(quality);
    c.inversion = QString::fromUtf8(bass);
    return c;
}

// Semitones above the root of a grade: the major-scale degree, an octave per 7 degrees,
// moved by the accidentals.
int semitonesOfGrade(const QString& grade) {
    static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    // Degrees count from 0 here: "#11" has index 11, so degree 10, which is 3 in the second
    // octave: 5 + 12 + 1 = 18. "bb7" gives 11 - 2 = 9. The index must be at least 1, or the array
    // would be read before its start.
    const int degree = indexOfGrade(grade) - 1;
    return kMajor[degree % 7] + 12 * (degree / 7) + accidentalsForGrade(grade);
}

QSet<int> pitchClasses(const QStringList& grades) {
    QSet<int> classes;
    for (const QString& grade : grades) {
        // In C++ the remainder of a negative number is negative, so 12 is added and the remainder
        // taken again: "b1" is -1 and becomes 11.
        classes.insert(((semitonesOfGrade(grade) % 12) + 12) % 12);
    }
    return classes;
}

}  // namespace

// Accidentals in front are counted with their sign, flats negative, and the rest is read as a
// signed number, so "b-1" has index -1 as well as one flat.
TEST(ScaleGrade, IndexAndAccidentals) {
    struct Case {
        const char* grade;
        int index;
        int accidentals;
    };
    const Case cases[] = {{"1", 1, 0},   {"b3", 3, -1},   {"#11", 11, 1}, {"bb7", 7, -2},
                          {"##4", 4, 2}, {"b-1", -1, -1}, {"b13", 13, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(indexOfGrade(c.grade), c.index);
        EXPECT_EQ(accidentalsForGrade(c.grade), c.accidentals);
    }
}

// The defaults a player expects first, and the tables' key of chart spellings.
TEST(ChordScaleTables, OffersTheExpectedDefaultScale) {
    struct Case {
        model::Chord chord;
        const char* key;
        const char* defaultScale;
    };
    const Case cases[] = {
        {chord("D", "-7"), "-7", "Dorian"},
        {chord("G", "7"), "7", "Mixolydian"},
        {chord("G", "7alt"), "7alt", "Altered"},
        {chord("C", "^7"), "^7", "Ionian"},
        {chord("C", ""), "maj", "Ionian"},
        {chord("C", "^"), "^7", "Ionian"},         // normalised like the chart's "^"
        {chord("B", "-7b5"), "h7", "Locrian #2"},  // and "-7b5" as half-diminished
        {chord("Bb", "7", "D"), "7", "Mixolydian"},
    };
    const ChordScaleTables& tables = ChordScaleTables::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord.description().toStdString());
        const auto scales = tables.scalesForChord(c.chord);
        // Stops the test before the empty optional is dereferenced below.
        ASSERT_TRUE(scales.has_value());
        EXPECT_EQ(scales->qualityKey, QString(c.key));
        ASSERT_FALSE(scales->scales.isEmpty());
        EXPECT_EQ(scales->scales.first().name, QString(c.defaultScale));
        // Both grade lists start on the root, whichever scale is offered first.
        EXPECT_EQ(scales->scales.first().grades.first(), QString("1"));
        EXPECT_EQ(scales->chordGrades.first(), QString("1"));
    }
}

// Every offered scale exists, is listed once, and holds the chord's tones (a fifth may
// be left to the scale's choice: the altered scale of "7alt" has none).
TEST(ChordScaleTables, EveryOfferedScaleExistsAndFitsItsChord) {
    const ChordScaleTables& tables = ChordScaleTables::shared();
    const QStringList keys = tables.offeredQualityKeys();
    // Keeps the loop from passing just because the tables came up empty or short.
    ASSERT_GE(keys.size(), 50);
    const QStringList names = tables.scaleNames();
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const QStringList offered = tables.scaleNamesForChord(key);
        ASSERT_FALSE(offered.isEmpty());
        // A set drops duplicates, so it is smaller than the list as soon as one scale is offered
        // twice.
        EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()).size(), offered.size());
        const QString structure = tables.chordStructure(key);
        ASSERT_FALSE(structure.isEmpty()) << "no chord structure";
        QSet<int> tones = pitchClasses(structure.split('-'));
        // 7 is the perfect fifth. The chord "1-b3-5-b7" is 0, 3, 7, 10 and needs only 0, 3 and 10
        // from the scale. An altered fifth, 6 or 8, is still required.
        tones.remove(7);
        for (const QString& name : offered) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(names.contains(name));
            // contains() with a set asks whether all its members are present, so the scale may
            // have extra notes but may not lack a chord tone.
            EXPECT_TRUE(pitchClasses(tables.scaleStructure(name).split('-')).contains(tones));
        }
    }
    // The loop above showed that each offered key has a chord structure; this is the other
    // direction, so both tables cover the same qualities.
    for (const QString& key : tables.chordQualityKeys()) {
        EXPECT_TRUE(keys.contains(key)) << key.toStdString() << " offers no scale";
    }
}

TEST(ChordScaleTables, NoChordAndUnknownQualitiesHaveNoScales) {
    const ChordScaleTables& tables = ChordScaleTables::shared();
    // "n" and a free quality that matches no family both end without a result, and not with an
    // empty list of scales.
    EXPECT_FALSE(tables.scalesForChord(chord("C", "n")).has_value());
    EXPECT_FALSE(tables.scalesForChord(chord("C", "*xyz*")).has_value());
    EXPECT_EQ(ChordScaleTables::qualityKey(chord("C", "n")), QString());
}

// A free quality in stars is read as the chart family it spells.
TEST(ChordScaleTables, FreeQualityUsesItsFamily) {
    const auto scales = ChordScaleTables::shared().scalesForChord(chord("A", "*m7*"));
    ASSERT_TRUE(scales.has_value());
    EXPECT_EQ(scales->qualityKey, QString("-7"));
}

TEST(ChordScaleTables, ReadsGivenTablesAndSkipsWrongEntries) {
    // Each map has one entry of the wrong shape: a list where a structure text belongs, a number
    // as a scale, and a text where a list of offers belongs. The 3 among the offers for "-7" is
    // dropped on its own.
    const QVariantMap chords{{"-7", "1-b3-5-b7"}, {"7", QVariantList{"not", "text"}}};
    const QVariantMap scales{{"Dorian", "1-2-b3-4-5-6-b7"}, {"Odd", 42}};
    const QVariantMap offers{{"-7", QVariantList{"Dorian", 3, "Missing"}}, {"7", "Mixolydian"}};
    const ChordScaleTables tables = ChordScaleTables::fromPlists(chords, scales, offers);

    EXPECT_EQ(tables.chordQualityKeys(), QStringList{"-7"});
    EXPECT_EQ(tables.scaleNames(), QStringList{"Dorian"});
    EXPECT_EQ(tables.offeredQualityKeys(), QStringList{"-7"});
    const auto minor = tables.scalesForChord(chord("D", "-7"));
    ASSERT_TRUE(minor.has_value());
    EXPECT_EQ(minor->chordGrades, (QStringList{"1", "b3", "5", "b7"}));
    // Of three offers, the number is gone and two names remain.
    ASSERT_EQ(minor->scales.size(), 2);
    EXPECT_EQ(minor->scales[0],
              (OfferedScale{"Dorian", QStringList{"1", "2", "b3", "4", "5", "6", "b7"}}));
    // A name the scale table lacks keeps its place with no notes.
    EXPECT_EQ(minor->scales[1], (OfferedScale{"Missing", {}}));
    EXPECT_FALSE(tables.scalesForChord(chord("G", "7")).has_value());

    const ChordScaleTables empty = ChordScaleTables::fromPlists({}, {}, {});
    EXPECT_FALSE(empty.scalesForChord(chord("D", "-7")).has_value());
}

TEST(ChordScaleTables, StoredChoiceFallsBackToTheDefault) {
    struct Case {
        qsizetype count;
        std::optional<qint64> stored;
        int expected;
    };
    // An index from 0 to count - 1 is kept and anything else gives 0, the first scale offered. A
    // count of 0 gives 0 too, so the caller must know the list isn't empty before using it.
    const Case cases[] = {{5, std::nullopt, 0}, {5, 3, 3}, {5, 5, 0}, {5, -1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(scaleChoiceIndex(c.count, c.stored), c.expected);
    }
}
