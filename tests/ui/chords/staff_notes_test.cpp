/*
 * Checks how degree strings such as 1-b3-5 become positions and accidentals on a treble or bass
 * staff. A root and its degrees go through chordTonesOnStaff or scaleNotesOnStaff, and spelledNote
 * turns the resulting positions back into names to compare with the expected ones. The major scale
 * rows behind the spelling are checked by pitch class, with two local helpers. The clef flag must
 * be the same for placing a note and for spelling it, because a position alone does not fix the
 * pitch.
 */
#include "ui/chords/staff_notes.h"

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

// Gives 0 to 11 with C as 0. The name must start with a capital A to G, since that letter indexes
// the table directly.
int pitchClassOfName(const QString& name) {
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pc = letters[name.at(0).unicode() - u'A'];
    for (qsizetype i = 1; i < name.size(); ++i) {
        pc += name.at(i) == u'#' ? 1 : name.at(i) == u'b' ? -1 : 0;
    }
    // Accidentals can push the value out of range either way: Cb gives -1 and B# gives 12. A C++
    // remainder keeps its sign, so 12 is added before the second modulo, which turns -1 into 11.
    return ((pc % 12) + 12) % 12;
}

// The spelled note without its octave.
QString letterAndAccidentals(const QString& spelled) {
    QString out = spelled;
    // The minus sign goes too, so that a negative octave is removed whole. The first accidental or
    // letter from the end stops the loop: C#4 becomes C#.
    while (!out.isEmpty() && (out.back().isDigit() || out.back() == u'-')) {
        out.chop(1);
    }
    return out;
}

TEST(MajorScaleRows, EveryRowSpellsItsRootsMajorScaleOneLetterADegree) {
    constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    ASSERT_EQ(majorScaleRoots().size(), 18);
    for (const QString& root : majorScaleRoots()) {
        SCOPED_TRACE(root.toStdString());
        const QStringList row = majorScaleRow(root);
        ASSERT_EQ(row.size(), 7);
        const auto notes = scaleNotesOnStaff(QStringLiteral("1-2-3-4-5-6-7"), root, false);
        ASSERT_EQ(notes.size(), 7u);
        // The root between the A below middle C and the G# above it.
        EXPECT_GE(notes[0].position, -1);
        EXPECT_LE(notes[0].position, 5);
        EXPECT_EQ(letterAndAccidentals(spelledNote(notes[0].position, notes[0].accidental, false)),
                  root);
        for (int d = 0; d < 7; ++d) {
            SCOPED_TRACE(d + 1);
            // One staff step per degree means one letter per degree, so the third of A# has to be
            // C## and not D.
            EXPECT_EQ(notes[d].position, notes[0].position + d);
            const QString name =
                letterAndAccidentals(spelledNote(notes[d].position, notes[d].accidental, false));
            // For that third of A#, (10 + 4) % 12 is 2, and C## also gives 0 + 2.
            EXPECT_EQ(pitchClassOfName(name), (pitchClassOfName(root) + kMajor[d]) % 12);
        }
    }
    // Names that are not among the roots, the empty one included, give an empty row and not an
    // enharmonic match.
    for (const char* other : {"E#", "Fb", "B#", "n", ""}) {
        EXPECT_TRUE(majorScaleRow(QString::fromUtf8(other)).isEmpty()) << other;
    }
}

TEST(StaffNotes, ChordTonesAndScaleNotesAreSpelledFromTheirDegrees) {
    struct Case {
        const char* root;
        const char* structure;
        bool scale;
        bool bass;
        const char* spelled;
    };
    // An accidental alters the note of the root's own major scale, not the plain letter. B has A#
    // as its seventh, so bb7 gives Ab; G# has D# as its fifth, so #5 gives D##.
    const Case cases[] = {
        {"C", "1-3-5-b7", false, false, "C4 E4 G4 Bb4"},
        {"Eb", "1-b3-5-b7", false, false, "Eb4 Gb4 Bb4 Db5"},
        {"D", "1-b3-5", false, false, "D4 F4 A4"},
        {"F#", "1-3-5-b7", false, false, "F#4 A#4 C#5 E5"},
        {"Ab", "1-3-5-7", false, false, "Ab3 C4 Eb4 G4"},
        {"Db", "1-3-5-b7-b9", false, false, "Db4 F4 Ab4 Cb5 Ebb5"},
        {"C", "1-3-5-b7-9-#11-13", false, false, "C4 E4 G4 Bb4 D5 F#5 A5"},
        {"B", "1-b3-b5-bb7", false, false, "B3 D4 F4 Ab4"},
        {"G#", "1-3-#5", false, false, "G#4 B#4 D##5"},
        {"A", "1-3-5", false, true, "A2 C#3 E3"},
        {"E", "1-b3-5-b7", false, true, "E2 G2 B2 D3"},
        {"G", "1-4-5-b7-9", false, true, "G2 C3 D3 F3 A3"},
        {"Bb", "1-3-5-b7", false, true, "Bb2 D3 F3 Ab3"},
        {"C", "1-2-3-4-5-6-b7-7", true, false, "C4 D4 E4 F4 G4 A4 Bb4 B4"},
        {"Gb", "1-2-3-4-5-6-7", true, false, "Gb4 Ab4 Bb4 Cb5 Db5 Eb5 F5"},
        {"B", "1-b2-b3-4-b5-b6-b7", true, false, "B3 C4 D4 E4 F4 G4 A4"},
        {"A#", "1-2-3-4-5-6-7", true, false, "A#3 B#3 C##4 D#4 E#4 F##4 G##4"},
        {"F#", "1-b2-#2-3-#4-#5-b7", true, false, "F#4 G4 G##4 A#4 B#4 C##5 E5"},
        {"D", "1-2-b3-4-5-6-b7", true, true, "D3 E3 F3 G3 A3 B3 C4"},
        {"F", "1-2-3-4-5-6-7", true, true, "F2 G2 A2 Bb2 C3 D3 E3"},
        // A scale degree past 7 and an empty token are left out.
        {"C", "1-9-3", true, false, "C4 E4"},
        {"C", "", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.structure + (c.bass ? " bass" : ""));
        const QString root = QString::fromUtf8(c.root);
        const QString structure = QString::fromUtf8(c.structure);
        const auto notes = c.scale ? scaleNotesOnStaff(structure, root, c.bass)
                                   : chordTonesOnStaff(structure, root, c.bass);
        QStringList spelled;
        for (const StaffNote& n : notes) {
            // Position 1 reads as C4 in treble but as G2 in bass, hence the clef flag here.
            spelled << spelledNote(n.position, n.accidental, c.bass);
        }
        EXPECT_EQ(spelled.join(u' '), QString::fromUtf8(c.spelled));
    }
}

TEST(StaffNotes, PositionsFollowTheTableAndTheClef) {
    // The A root below the treble staff, inside the bass staff; E to G# sit low.
    EXPECT_EQ(chordTonesOnStaff("1", "A", false).at(0).position, -1);
    EXPECT_EQ(chordTonesOnStaff("1", "A", true).at(0).position, 2);
    EXPECT_EQ(chordTonesOnStaff("1", "E", true).at(0).position, -1);
    EXPECT_EQ(chordTonesOnStaff("1", "G#", true).at(0).position, 1);
    EXPECT_EQ(chordTonesOnStaff("1", "D#", true).at(0).position, 5);
    // A ninth an octave above the second.
    EXPECT_EQ(chordTonesOnStaff("1-9", "C", false).at(1).position, 9);
    // A root without a row puts every note on position 0 with the grade's own sign.
    const auto unknown = chordTonesOnStaff("1-#5", "E#", false);
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_EQ(unknown[0].position, 0);
    EXPECT_EQ(unknown[1].position, 0);
    EXPECT_EQ(unknown[1].accidental, 1);
    EXPECT_TRUE(chordTonesOnStaff(QString(), "C", false).empty());
    EXPECT_TRUE(scaleNotesOnStaff(QString(), "C", false).empty());
}

TEST(StaffNotes, LedgerLinesOffTheStaffOnly) {
    struct Case {
        int position;
        bool bass, needed;
    };
    // Both sides of each limit are tried. In treble, 2 is D4 and 12 is G5; in bass, 0 is F2 and 10
    // is B3. These notes touch the staff from outside and need no ledger line, while one step
    // further does.
    const Case cases[] = {{1, false, true},  {2, false, false}, {12, false, false},
                          {13, false, true}, {0, true, false},  {-1, true, true},
                          {10, true, false}, {11, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(needsLedgerLines(c.position, c.bass), c.needed) << c.position << c.bass;
    }
}

}  // namespace
}  // namespace ui::chords
