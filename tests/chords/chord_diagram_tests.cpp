/*
 * Follows a chord from its spelling to the diagram shown for it. The lookup respells root and
 * quality, finds the list of choices in a fretted or piano table, and picks one by a stored index
 * or, failing that, by a default rule that differs between fretted instruments and piano. The
 * first tests check the pieces alone: blank records, choosing, sorting, key arithmetic and table
 * building. The ChordDiagramSetup tests then run setupGuitarChord and setupPianoChord over small
 * tables with a recorded store of choices, and the final test uses the embedded tables.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <string>

#include "chords/chord_diagram.h"
#include "chords/chord_diagram_setup.h"
#include "chords/chord_diagram_tables.h"

using namespace chords;

namespace {

QStringList list(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* text : texts) {
        out.append(QString::fromUtf8(text));
    }
    return out;
}

model::Chord chord(const char* root, const char* quality = "", const char* bass = "") {
    model::Chord c;
    c.root = QString::fromUtf8(root);
    c.quality = QString::fromUtf8(quality);
    c.inversion = QString::fromUtf8(bass);
    return c;
}

// The two respellings the tests rely on; the real ones belong to the model.
DiagramSpelling testSpelling() {
    DiagramSpelling spelling;
    // Names other than the one respelled come back unchanged, so the other lookups see exactly
    // what the test wrote.
    spelling.root = [](const QString& root) {
        return root == QLatin1String("C#") ? QStringLiteral("Db") : root;
    };
    spelling.quality = [](const QString& quality) {
        return quality == QLatin1String("^") ? QStringLiteral("^7") : quality;
    };
    return spelling;
}

}  // namespace

TEST(ChordDiagramRecords, StartBlank) {
    const GuitarChord guitar = GuitarChord::guitarChord();
    EXPECT_EQ(guitar.position, QString(""));
    // Qt compares a null and an empty QString as equal, so the comparison above can't tell them
    // apart. The position must be empty but not null, while chordName starts null.
    EXPECT_FALSE(guitar.position.isNull());
    EXPECT_EQ(guitar.chordCode, QString("xxxxxx"));
    EXPECT_FALSE(guitar.isUkulele);
    EXPECT_TRUE(guitar.chordName.isNull());
    // A chart entry is the position, "=" and the code, so a blank position leaves the entry
    // starting with "=".
    EXPECT_EQ(guitar.chartEntry(), QString("=xxxxxx"));

    const GuitarChord ukulele = GuitarChord::ukuleleChord();
    EXPECT_EQ(ukulele.chordCode, QString("xxxx"));
    EXPECT_TRUE(ukulele.isUkulele);
    EXPECT_EQ(ukulele.chartEntry(), QString("=xxxx"));

    const PianoChord piano;
    EXPECT_EQ(piano.chordCode, QString(""));
    EXPECT_TRUE(piano.chordName.isNull());
}

// The cases describe one scan that starts with a best of 100 and compares positions by magnitude.
// Above 0 an equal position replaces the best, so 3, 1, 1 ends on index 2; once an open position
// is found it stays, so 0, 5, 0 ends on index 0. Positions beyond 100 never qualify and leave -1,
// as an empty list does. A caller has to check for -1 before indexing.
TEST(ChordDiagramChoice, DefaultFingeringIsTheLowestPosition) {
    struct Case {
        const char* name;
        QStringList choices;
        int expected;
    };
    const Case cases[] = {
        {"last of equal positions above 0", list({"3=x3555x", "1=x3321x", "1=x13331"}), 2},
        {"first of the open positions", list({"0=x32010", "0=x3201x"}), 0},
        {"open beats a later open", list({"0=x32010", "5=x35553", "0=x3201x"}), 0},
        {"magnitude of a negative position", list({"3=x13331", "-2=x1111x"}), 1},
        {"100 equals the starting best", list({"100=x11111"}), 0},
        {"nothing above 100 qualifies", list({"101=x11111", "-120=x11111"}), -1},
        {"empty list", QStringList(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(defaultFingeringIndex(c.choices), c.expected);
    }
}

TEST(ChordDiagramChoice, StoredChoiceOnlyInRange) {
    // The default for this list is index 2, the last of the two choices at position 1. A stored
    // index is used only from 0 to 2; 3, 5, -1 and no stored value all end at that default.
    const QStringList choices = list({"3=x3555x", "1=x3321x", "1=x13331"});
    EXPECT_EQ(fingeringIndex(choices, 0), 0);
    EXPECT_EQ(fingeringIndex(choices, 2), 2);
    EXPECT_EQ(fingeringIndex(choices, 3), 2);  // out of range: the default
    EXPECT_EQ(fingeringIndex(choices, 5), 2);
    EXPECT_EQ(fingeringIndex(choices, -1), 2);  // never applies, even as unsigned
    EXPECT_EQ(fingeringIndex(choices, std::nullopt), 2);
}

TEST(ChordDiagramChoice, ApplyingAChoiceWritesTheWholeNumberPosition) {
    // One record is reused, so each call has to overwrite both position and code. The position
    // goes through a number: "03" becomes "3", the sign of "-2" survives, and text without a
    // number or "=" gives "0" with an empty code.
    GuitarChord record = GuitarChord::guitarChord();
    applyFingering(record, QStringLiteral("03=x13331"));
    EXPECT_EQ(record.position, QString("3"));
    EXPECT_EQ(record.chordCode, QString("x13331"));
    applyFingering(record, QStringLiteral("-2=xx0232"));
    EXPECT_EQ(record.position, QString("-2"));
    applyFingering(record, QStringLiteral("garbage"));
    EXPECT_EQ(record.position, QString("0"));
    EXPECT_EQ(record.chordCode, QString(""));
}

// Regression: the codes were sorted by their top key as text ("10" before "8") and a
// code sharing its top key with a later one was dropped.
TEST(PianoChoices, SortByTheKeysAsNumbersKeepingEveryDistinctVoicing) {
    // The top keys are 8, 12 and 10, which sort as numbers to 8, 10, 12. As text, "8" would come
    // last.
    EXPECT_EQ(sortPianoChoices(list({"0-4-8", "2-6-12", "3-7-10"})),
              list({"0-4-8", "3-7-10", "2-6-12"}));
    // The same top key: ordered by the next keys down, both kept.
    EXPECT_EQ(sortPianoChoices(list({"1-4-8", "0-4-8", "28"})), list({"0-4-8", "1-4-8", "28"}));
    // A repeated code stays once; a bass suffix counts by its digits.
    EXPECT_EQ(sortPianoChoices(list({"28-32-36", "14-18-22/E", "28-32-36", "9"})),
              list({"9", "14-18-22/E", "28-32-36"}));
    EXPECT_TRUE(sortPianoChoices({}).isEmpty());
}

// Without a usable stored index the choice is count / 2 in whole numbers: 1 of 2, 1 of 3, 2 of 4.
// An empty list also gives 0, which is no valid index there, so callers must check for emptiness
// first.
TEST(PianoChoices, StoredIndexOrTheMiddle) {
    EXPECT_EQ(pianoChoiceIndex(2, 7), 1);
    EXPECT_EQ(pianoChoiceIndex(3, 3), 1);
    EXPECT_EQ(pianoChoiceIndex(4, std::nullopt), 2);
    EXPECT_EQ(pianoChoiceIndex(4, -1), 2);
    EXPECT_EQ(pianoChoiceIndex(4, 3), 3);
    EXPECT_EQ(pianoChoiceIndex(0, std::nullopt), 0);
}

// Positions run 14 to the octave, so 0, 14 and 28 are all C. Twelve of them are keys; the places
// after E and after B, where a piano has no black key, carry no name: 5, 19, 27 and 41. Negative
// positions and 54 have no name either, though 54 falls on a B in the pattern.
TEST(PianoChoices, NameOfNoteInPosition) {
    struct Case {
        int position;
        const char* name;
    };
    const Case cases[] = {{0, "C"},  {28, "C"}, {14, "C"}, {1, "Db"}, {21, "F#"},
                          {26, "B"}, {40, "B"}, {19, ""},  {27, ""},  {41, ""},
                          {-15, ""}, {54, ""},  {5, ""},   {11, "Bb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(nameOfNoteInPosition(c.position), QString(c.name));
    }
}

TEST(PianoChoices, ExpandFormSkipsTheMissingBlackKeys) {
    // Each number of the form counts semitones, and the places without a key are stepped over
    // without being counted. From 28, 4 semitones reach 32; the next 3 skip 33 and take 34, 35 and
    // 36.
    EXPECT_EQ(expandPianoForm("28", "4-3"), QString("28-32-36"));
    EXPECT_EQ(expandPianoForm("4", "1-1"), QString("4-6-7"));
    EXPECT_EQ(expandPianoForm("12", "1"), QString("12-14"));
    EXPECT_EQ(expandPianoForm("0", "4-3-4"), QString("0-4-8-12"));
    EXPECT_EQ(expandPianoForm("7", ""), QString("7"));
    // The step from the top B (54) is not on the loader's list.
    EXPECT_EQ(expandPianoForm("54", "1"), QString("54-55"));
}

TEST(ChordDiagramTables, PianoPlistsBecomeFlatTables) {
    QVariantMap oneHand{
        {"maj",
         QVariantMap{{"forms", QVariantList{"4-3", "3-5"}}, {"C", QVariantList{"28", "32"}}}},
        {"-7", QVariantMap{{"forms", QVariantList{"3-4-3"}}, {"D", QVariantList{"2"}}}},
        {"noforms", QVariantMap{{"C", QVariantList{"0"}}}},
    };
    // Start i is expanded with form i: 28 with "4-3" and 32 with "3-5". The second skips 33 and 41
    // on its way to 36 and 42. "maj" leaves the bare root as key, other qualities are appended as
    // in "D-7", and a quality without forms adds nothing.
    const PianoChordTable one = ChordDiagramTables::pianoTableFromPlist(oneHand, false);
    EXPECT_EQ(one.value("C"), list({"28-32-36", "32-36-42"}));
    EXPECT_EQ(one.value("D-7"), list({"2-6-10-14"}));
    EXPECT_FALSE(one.contains("Cnoforms"));

    QVariantMap twoHands{
        {"maj/3",
         QVariantMap{{"forms", QVariantList{"8-4", "20-4"}}, {"C", QVariantList{"4", "4-18"}}}},
        {"-7", QVariantMap{{"forms", QVariantList{"7-8"}}, {"A", QVariantList{"10-24"}}}},
    };
    const PianoChordTable two = ChordDiagramTables::pianoTableFromPlist(twoHands, true);
    // One entry can hold several starts joined by dashes. "4-18" pairs with the second form,
    // "20-4", and gives a voicing from 4 and another from 18, so two entries make three voicings.
    // The "/3" of the quality becomes the third of the root, hence the key "C/E".
    EXPECT_EQ(two.value("C/E"), list({"4-14-18", "4-28-32", "18-42-46"}));
    EXPECT_EQ(two.value("A-7"), list({"10-18-28", "24-32-42"}));
}

TEST(ChordDiagramTables, BadEntriesAreSkipped) {
    QVariantMap fretted{
        {"maj", QVariantMap{{"C", QVariantList{"0=x32010", 7, "3=x13331"}}, {"D", 3}}},
        {"7", QStringLiteral("not a dictionary")},
    };
    const FrettedChordTable table = ChordDiagramTables::frettedTableFromPlist(fretted);
    // A wrong element is dropped alone; its neighbours stay, in their order.
    EXPECT_EQ(table.value("maj").value("C"), list({"0=x32010", "3=x13331"}));
    // This holds both when "D" is left out and when it is kept with an empty list, since value()
    // returns an empty list for a missing key.
    EXPECT_TRUE(table.value("maj").value("D").isEmpty());
    EXPECT_FALSE(table.contains("7"));
    // A root value that isn't a map gives an empty table, so a lookup simply finds nothing.
    EXPECT_TRUE(ChordDiagramTables::frettedTableFromPlist(QVariant()).isEmpty());
    EXPECT_TRUE(ChordDiagramTables::pianoTableFromPlist(QVariant(42), true).isEmpty());
}

TEST(ChordDiagramTables, EmbeddedTablesAreLoaded) {
    const FrettedChordTable& guitar = ChordDiagramTables::guitarChords();
    ASSERT_TRUE(guitar.contains("maj"));
    EXPECT_EQ(guitar.value("maj").value("C").value(0), QString("0=x32010"));
    EXPECT_TRUE(guitar.value("maj").contains("C/E"));
    EXPECT_EQ(ChordDiagramTables::ukuleleChords().value("maj").value("C").value(0),
              QString("0=0003"));
    EXPECT_EQ(ChordDiagramTables::pianoOneHandChords().value("C").size(), 3);
    EXPECT_TRUE(ChordDiagramTables::pianoTwoHandsChords().contains("C/E"));
    // Loaded once: the same object every time.
    EXPECT_EQ(&ChordDiagramTables::guitarChords(), &guitar);
}

// Runs the two setup functions against small tables and a store that lives in the fixture. The
// storedChoice callback captures this and the context points at the fixture's tables, so neither
// may be used after the test object is gone. The piano list is deliberately out of order by top
// key, 36, 28, 32, to show that sorting comes before choosing.
class ChordDiagramSetup : public ::testing::Test {
protected:
    ChordDiagramSetup() {
        guitar["maj"]["C"] = list({"0=x32010", "3=x13331", "8=133211"});
        guitar["maj"]["C/E"] = list({"0=032010"});
        guitar["maj"]["Db"] = list({"4=x13331"});
        guitar["^7"]["C^7"] = list({"0=x32000"});
        ukulele["maj"]["C"] = list({"0=0003", "3=3211"});
        piano["C"] = list({"28-32-36", "18-22-28", "22-28-32"});
        piano["C/E"] = list({"4-28-32-36"});
        context.guitar = &guitar;
        context.ukulele = &ukulele;
        context.pianoOneHand = &piano;
        // Both hands share one table, so only the key looked up and the type asked for tell them
        // apart.
        context.pianoTwoHands = &piano;
        context.spelling = testSpelling();
        context.songTitle = QStringLiteral("Blue Ballad");
        context.storedChoice = [this](const QString& type, const QString& text,
                                      const QString& title) -> std::optional<qint64> {
            // Each question is recorded before it is answered, so a test can check the exact key
            // even when nothing is stored. The title is recorded but plays no part in finding the
            // answer.
            asked.append(type + "|" + text + "|" + title);
            return stored.value(type + "|" + text, std::nullopt);
        };
    }

    FrettedChordTable guitar, ukulele;
    PianoChordTable piano;
    DiagramContext context;
    QMap<QString, std::optional<qint64>> stored;
    QStringList asked;
};

TEST_F(ChordDiagramSetup, MajorTriadUsesTheMajKeyAndTheBareRoot) {
    GuitarChord record = GuitarChord::guitarChord();
    model::Chord c = chord("C");
    EXPECT_TRUE(setupGuitarChord(record, c, context));
    EXPECT_EQ(record.chartEntry(), QString("0=x32010"));
    EXPECT_EQ(asked, list({"ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR|C|Blue Ballad"}));
}

TEST_F(ChordDiagramSetup, LookupRespellsRootAndQuality) {
    GuitarChord record = GuitarChord::guitarChord();
    // "C#" is only found as "Db", and "^" below only as "^7", which shows that the respelling
    // reaches both the quality table and the chord's name.
    model::Chord sharp = chord("C#");
    EXPECT_TRUE(setupGuitarChord(record, sharp, context));
    EXPECT_EQ(record.chartEntry(), QString("4=x13331"));
    GuitarChord major7 = GuitarChord::guitarChord();
    model::Chord triangle = chord("C", "^");
    EXPECT_TRUE(setupGuitarChord(major7, triangle, context));
    EXPECT_EQ(major7.chartEntry(), QString("0=x32000"));
}

TEST_F(ChordDiagramSetup, SlashChordFallsBackToThePlainChord) {
    GuitarChord overE = GuitarChord::guitarChord();
    model::Chord cE = chord("C", "", "E");
    setupGuitarChord(overE, cE, context);
    EXPECT_EQ(overE.chartEntry(), QString("0=032010"));
    GuitarChord overG = GuitarChord::guitarChord();
    // There is no C/G entry, so the lookup tries again without the bass and lands on the list of
    // C.
    model::Chord cG = chord("C", "", "G");
    setupGuitarChord(overG, cG, context);
    EXPECT_EQ(overG.chartEntry(), QString("0=x32010"));
}

TEST_F(ChordDiagramSetup, StoredChoicesAndTheirRange) {
    stored.insert("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR|C", 2);
    GuitarChord record = GuitarChord::guitarChord();
    model::Chord c = chord("C");
    setupGuitarChord(record, c, context);
    EXPECT_EQ(record.chartEntry(), QString("8=133211"));

    // The list has three entries, so 5 is out of range and the open position at index 0 is taken.
    stored.insert("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR|C", 5);
    GuitarChord fallback = GuitarChord::guitarChord();
    setupGuitarChord(fallback, c, context);
    EXPECT_EQ(fallback.chartEntry(), QString("0=x32010"));
}

TEST_F(ChordDiagramSetup, UkuleleStoresUnderTheChordWithoutBass) {
    stored.insert("ZVB_CHORD_DIAGRAMS_PERSISTENCE_UKULELE|C", 1);
    GuitarChord record = GuitarChord::ukuleleChord();
    model::Chord c = chord("C", "", "E");
    EXPECT_TRUE(setupGuitarChord(record, c, context));
    EXPECT_EQ(record.chartEntry(), QString("3=3211"));
    // The bass is left out of the key under which the choice is stored, so C/E and C share one
    // choice on the ukulele.
    EXPECT_EQ(asked, list({"ZVB_CHORD_DIAGRAMS_PERSISTENCE_UKULELE|C|Blue Ballad"}));
}

TEST_F(ChordDiagramSetup, MissingQualityOrChordKeepsTheBlankDiagram) {
    GuitarChord record = GuitarChord::guitarChord();
    model::Chord unknown = chord("C", "7b9");
    // The result is false when the quality has no table at all. D below has a "maj" table but no
    // entry, and that returns true with the record still blank, so true doesn't promise a diagram.
    EXPECT_FALSE(setupGuitarChord(record, unknown, context));
    EXPECT_EQ(record.chartEntry(), QString("=xxxxxx"));
    GuitarChord missing = GuitarChord::guitarChord();
    model::Chord d = chord("D");
    EXPECT_TRUE(setupGuitarChord(missing, d, context));
    EXPECT_EQ(missing.chartEntry(), QString("=xxxxxx"));
}

TEST_F(ChordDiagramSetup, EmptyFreeQualityIsAMajorTriad) {
    GuitarChord record = GuitarChord::guitarChord();
    model::Chord free = chord("C", "**");
    EXPECT_TRUE(setupGuitarChord(record, free, context));
    // The setup writes the reading back into the chord it is given, which is why the tests pass a
    // named, changeable chord.
    EXPECT_EQ(free.quality, QString(""));
    EXPECT_EQ(record.chartEntry(), QString("0=x32010"));
}

TEST_F(ChordDiagramSetup, PianoSortsThenTakesStoredOrMiddle) {
    PianoChord record;
    EXPECT_TRUE(setupPianoChord(record, chord("C"), false, context));
    // Sorted by the keys as numbers: top keys 28, 32, 36; the middle one.
    EXPECT_EQ(record.chordCode, QString("22-28-32"));
    // The index counts in the sorted list, so 0 is "18-22-28", which stands second in the table.
    // With one hand the bass E is dropped, and the key is plain C.
    stored.insert("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_ONE_HAND|C", 0);
    PianoChord chosen;
    setupPianoChord(chosen, chord("C", "", "E"), false, context);
    EXPECT_EQ(chosen.chordCode, QString("18-22-28"));

    PianoChord twoHands;
    setupPianoChord(twoHands, chord("C", "", "E"), true, context);
    // With two hands the bass stays in the lookup and in the stored key. Nothing is stored for
    // C/E, and the middle of a single voicing is that voicing.
    EXPECT_EQ(twoHands.chordCode, QString("4-28-32-36"));
    EXPECT_EQ(asked.last(),
              QString("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_TWO_HANDS|C/E|Blue Ballad"));

    PianoChord none;
    EXPECT_TRUE(setupPianoChord(none, chord("D"), false, context));
    EXPECT_EQ(none.chordCode, QString(""));
}

// The spellings `zorvi help add` shows ("Bbm7b5") and musicians type get the diagrams
// of the chart qualities they spell, from the shipped tables, on every instrument; they
// used to find no table and show an all-muted guitar diagram and an empty keyboard.
TEST(ChartDiagramSpelling, TypedSpellingsFindTheDiagramsOfTheirQualities) {
    const struct {
        const char* root;
        const char* written;
        const char* chart;  // the chart's quality it spells
    } cases[] = {
        {"D", "m6", "-6"},   {"Bb", "m7b5", "h7"}, {"A", "m7", "-7"},      {"C", "maj7", "^7"},
        {"E", "min", "-"},   {"F", "dim7", "o7"},  {"G", "sus4", "sus"},   {"Eb", "Maj7", "^7"},
        {"Ab", "mi7", "-7"}, {"C", "sus2", "2"},   {"C", "\u03947", "^7"},
    };
    const DiagramSpelling spelling = DiagramSpelling::chart();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + c.written);
        const model::Chord written = chord(c.root, c.written);
        const model::Chord chart = chord(c.root, c.chart);
        const std::optional<QStringList> guitar =
            frettedChoices(ChordDiagramTables::guitarChords(), written, spelling);
        ASSERT_TRUE(guitar);
        // Two empty lists would be equal as well, so the comparison below only means something
        // once this list is known to hold choices.
        EXPECT_FALSE(guitar->isEmpty());
        EXPECT_EQ(guitar, frettedChoices(ChordDiagramTables::guitarChords(), chart, spelling));
        EXPECT_EQ(frettedChoices(ChordDiagramTables::ukuleleChords(), written, spelling),
                  frettedChoices(ChordDiagramTables::ukuleleChords(), chart, spelling));
        const QStringList piano =
            pianoChoices(ChordDiagramTables::pianoOneHandChords(), written, false, spelling);
        EXPECT_FALSE(piano.isEmpty());
        EXPECT_EQ(piano,
                  pianoChoices(ChordDiagramTables::pianoOneHandChords(), chart, false, spelling));
        GuitarChord record = GuitarChord::guitarChord();
        // A copy, because the setup may rewrite the quality of the chord it receives.
        model::Chord looked = written;
        // No table is set in this context, and the setup must still come back with a real diagram.
        DiagramContext context;
        context.spelling = spelling;
        EXPECT_TRUE(setupGuitarChord(record, looked, context));
        EXPECT_NE(record.chartEntry(), QString("=xxxxxx"));
    }
    // A free quality keeps its own reading: "*11*" is looked up as its family's key.
    EXPECT_EQ(spelling.qualityOf(QStringLiteral("*11*")), QStringLiteral("9sus"));
    // Without stars the same "11" is read as "7sus", so the stars must not be stripped before the
    // quality is looked up. An unknown spelling comes back unchanged.
    EXPECT_EQ(spelling.qualityOf(QStringLiteral("11")), QStringLiteral("7sus"));
    EXPECT_EQ(spelling.qualityOf(QStringLiteral("foo")), QStringLiteral("foo"));
}
