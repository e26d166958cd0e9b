/*
 * Checks a chord scale card in three stages: the marks computed for clef, heads, accidentals and
 * ledger lines, then the fills and texts recorded when a card is drawn, and last the glyph
 * outlines themselves. The card measures 110 x 50, where one unit is 1, so the expected
 * coordinates are plain numbers. Marks come in tone order, the chord's before the scale's, and the
 * tests index them on that basis. Expected heads lie at noteTop(p), and the glyph tests show that
 * a head drawn there covers staff position p.
 */
#include "ui/chords/chord_scale_drawing.h"

#include "canvas_checks.h"
#include "ui/chords/music_glyphs.h"
#include "ui/chords/panel_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ui::chords {
namespace {

using namespace ui::chords::testing;
using Kind = StaffMark::Kind;

// A card 110 x 50: u = 1, the staff's middle at y 25.
constexpr double kW = 110, kH = 50;

// Gives the y at which a head glyph is placed, which is well above the head itself. Position 1 is
// the C on the first ledger line below the treble staff, and each letter up adds 1: position 1
// gives 22.03, position 3 gives 19.06.
double noteTop(int position) {
    return 25 - 1.485 * (position + 1);
}

// A null structure becomes a null QString, which stands for a chord or scale that is absent. The
// quality stays empty; tests that draw the chord's name set it themselves.
ChordScaleDrawing card(const char* root, const char* chordStructure,
                       const char* scaleStructure = nullptr, bool bass = false) {
    ChordScaleDrawing d;
    d.chord.root = QString::fromUtf8(root);
    d.chordStructure = chordStructure ? QString::fromUtf8(chordStructure) : QString();
    d.scaleStructure = scaleStructure ? QString::fromUtf8(scaleStructure) : QString();
    d.bassClef = bass;
    return d;
}

// Keeps the order in which the marks were made, so index i among the heads is the i-th tone, with
// scale tones following those of the chord.
std::vector<StaffMark> marksOf(const ChordScaleDrawing& d, MusicGlyph glyph) {
    std::vector<StaffMark> out;
    for (const StaffMark& m : chordScaleMarks({kW, kH}, d)) {
        if (m.kind == Kind::Glyph && m.glyph == glyph) {
            out.push_back(m);
        }
    }
    return out;
}

std::vector<gfx::Rect> ledgerLinesOf(const ChordScaleDrawing& d) {
    std::vector<gfx::Rect> out;
    for (const StaffMark& m : chordScaleMarks({kW, kH}, d)) {
        if (m.kind == Kind::LedgerLine) {
            out.push_back(m.ledgerLine);
        }
    }
    return out;
}

void expectAt(const StaffMark& m, double x, double y) {
    EXPECT_NEAR(m.at.x, x, 1e-9);
    EXPECT_NEAR(m.at.y, y, 1e-9);
}

TEST(ChordScaleMarks, DominantSeventhStacksOnOneColumnWithItsFlat) {
    const ChordScaleDrawing c7 = card("C", "1-3-5-b7");
    const auto heads = marksOf(c7, MusicGlyph::WholeNote);
    ASSERT_EQ(heads.size(), 4u);
    // Stacked thirds skip a letter each time, so no two heads touch and they share the column at x
    // 23.5.
    const int positions[] = {1, 3, 5, 7};
    for (int i = 0; i < 4; ++i) {
        expectAt(heads[i], 23.5, noteTop(positions[i]));
    }
    const auto flats = marksOf(c7, MusicGlyph::Flat);
    ASSERT_EQ(flats.size(), 1u);
    expectAt(flats[0], 20 - 0.4, noteTop(7));  // the fourth tone adds 0.4
    const auto ledgers = ledgerLinesOf(c7);
    ASSERT_EQ(ledgers.size(), 1u);
    // The staff's lowest line is at 31 and lines are 3 apart, so the C's ledger line lies at 34.
    // It starts 0.7 left of the head.
    EXPECT_EQ(ledgers[0], (gfx::Rect{22.8, 34, 6, 0.25}));
    const auto clefs = marksOf(c7, MusicGlyph::TrebleClef);
    ASSERT_EQ(clefs.size(), 1u);
    expectAt(clefs[0], 0.05 * kW, 25 - 5.8);
}

TEST(ChordScaleMarks, TheUpperNoteOfASecondMovesRightOnce) {
    // C sus: 1 4 5; the 5 steps aside.
    const auto sus = marksOf(card("C", "1-4-5"), MusicGlyph::WholeNote);
    // Positions 4 and 5 are neighbours, so their heads would overlap in one column; the upper one
    // moves 4 to the right.
    ASSERT_EQ(sus.size(), 3u);
    EXPECT_DOUBLE_EQ(sus[1].at.x, 23.5);
    EXPECT_DOUBLE_EQ(sus[2].at.x, 27.5);
    // A second below the staff: its ledger line is 10 long.
    const ChordScaleDrawing low = card("A", "1-2");
    const auto heads = marksOf(low, MusicGlyph::WholeNote);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_DOUBLE_EQ(heads[1].at.x, 27.5);
    const auto ledgers = ledgerLinesOf(low);
    ASSERT_EQ(ledgers.size(), 3u);  // two for the A, one for the B
    // The B's line has to reach under the head that moved 4 to the right, so it is 6 + 4 = 10
    // long.
    EXPECT_EQ(ledgers[2], (gfx::Rect{22.8, 34, 10, 0.25}));
    // Only one head a chord moves: 1 2 3 4 keeps the 3 and the 4 in the column.
    const auto cluster = marksOf(card("C", "1-2-3-4"), MusicGlyph::WholeNote);
    ASSERT_EQ(cluster.size(), 4u);
    EXPECT_DOUBLE_EQ(cluster[1].at.x, 27.5);
    EXPECT_DOUBLE_EQ(cluster[2].at.x, 23.5);
    EXPECT_DOUBLE_EQ(cluster[3].at.x, 23.5);
}

TEST(ChordScaleMarks, AccidentalsOfAChordStaggerLeft) {
    // Ab o7: Ab Cb Ebb Gbb, each with its sign: 20, 17, 14 (double), then back to 0 + 0.4.
    const ChordScaleDrawing dim = card("Ab", "1-b3-b5-bb7");
    // The root's own flat is added to each tone: b3 over Ab is Cb, b5 is Ebb and bb7 is Gbb. The
    // first two tones therefore need one flat and the last two a double flat.
    const auto flats = marksOf(dim, MusicGlyph::Flat);
    ASSERT_EQ(flats.size(), 2u);
    expectAt(flats[0], 20, noteTop(-1));
    expectAt(flats[1], 17, noteTop(1));
    const auto doubles = marksOf(dim, MusicGlyph::DoubleFlat);
    ASSERT_EQ(doubles.size(), 2u);
    EXPECT_DOUBLE_EQ(doubles[0].squeeze, 0.7);
    // The x is divided by nearly the squeeze factor, so that after narrowing it ends up close to
    // the intended column: 14 / 0.695 = 20.14, and 20.14 x 0.7 = 14.1.
    expectAt(doubles[0], 14 / 0.695, noteTop(3));
    expectAt(doubles[1], 19.6 / 0.695, noteTop(5));
    // A natural on the position the previous tone took: 1 b3 3 over C.
    const ChordScaleDrawing both = card("C", "1-b3-3");
    const auto naturals = marksOf(both, MusicGlyph::Natural);
    ASSERT_EQ(naturals.size(), 1u);
    expectAt(naturals[0], 17, noteTop(3));
    // Eb and E share position 3, and two heads on one position clash just like a second, so the
    // later one moves right.
    EXPECT_DOUBLE_EQ(marksOf(both, MusicGlyph::WholeNote).at(2).at.x, 27.5);
}

// The first scale head is at 37 and the last at 100, with the others evenly between them: eight
// tones lie 63 / 7 = 9 apart, three tones 31.5.
TEST(ChordScaleMarks, ScaleNotesSpreadOverTheRightPart) {
    const ChordScaleDrawing bebop = card("C", "1-3-5-b7", "1-2-3-4-5-6-b7-7");
    const auto heads = marksOf(bebop, MusicGlyph::WholeNote);
    ASSERT_EQ(heads.size(), 4u + 8u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // The b7 and the 7 are both a B, so the last two heads share position 7 and differ only in
        // x.
        expectAt(heads[4 + k], 37 + k * 9.0, noteTop(1 + (k == 7 ? 6 : k)));
    }
    const auto flats = marksOf(bebop, MusicGlyph::Flat);
    ASSERT_EQ(flats.size(), 2u);  // the chord's and the scale's b7
    expectAt(flats[1], 34.1 + 54, noteTop(7));
    const auto naturals = marksOf(bebop, MusicGlyph::Natural);
    ASSERT_EQ(naturals.size(), 1u);
    // The 7 needs a natural because the b7 just before it put a flat on the same position.
    expectAt(naturals[0], 34.3 + 63, noteTop(7));
    // The scale's middle C takes a ledger line 6 long at 36.3.
    EXPECT_EQ(ledgerLinesOf(bebop).at(1), (gfx::Rect{36.3, 34, 6, 0.25}));

    // A lone tone has no distance to divide; it stays at the start, 37.
    const auto single = marksOf(card("C", nullptr, "5"), MusicGlyph::WholeNote);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_DOUBLE_EQ(single[0].at.x, 37);

    // Sharps, double sharps and double flats at their own places.
    const ChordScaleDrawing aSharp = card("A#", nullptr, "1-2-3");
    // Over A# the 2 is B# and the 3 is C double sharp. The C sits at position 1, above the A at
    // -1, and as the last of three tones it is shifted by the full 63.
    const auto dsharp = marksOf(aSharp, MusicGlyph::DoubleSharp);
    ASSERT_EQ(dsharp.size(), 1u);
    expectAt(dsharp[0], 33.5 + 63, noteTop(1));
    expectAt(marksOf(aSharp, MusicGlyph::Sharp).at(0), 34.0, noteTop(-1));
    const auto dflat = marksOf(card("C", nullptr, "1-bb7"), MusicGlyph::DoubleFlat);
    ASSERT_EQ(dflat.size(), 1u);
    // A scale's double flat is narrowed less than a chord's, 0.8 against 0.7.
    EXPECT_DOUBLE_EQ(dflat[0].squeeze, 0.8);
    expectAt(dflat[0], (33 + 63) / 0.795, noteTop(7));
}

// The treble staff covers positions 3 to 11. The bass staff lies 3 lower, at y 22 to 34, so it
// covers 1 to 9. The position just outside a staff needs no line: 2 in treble, 10 in bass. Lines
// are listed from the staff outwards.
TEST(ChordScaleMarks, LedgerLinesAboveAndBelowBothStaves) {
    struct Case {
        int position;
        bool bass;
        std::vector<double> ys;
    };
    const Case cases[] = {
        {1, false, {34}},      {-1, false, {34, 37}}, {0, false, {34}}, {13, false, {16}},
        {15, false, {16, 13}}, {2, false, {}},        {-1, true, {37}}, {-3, true, {37, 40}},
        {11, true, {19}},      {12, true, {19}},      {10, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + (c.bass ? " bass" : " treble"));
        const auto lines = ledgerLinesForPosition(c.position, {kW, kH}, {6, 0.25}, 5, c.bass);
        ASSERT_EQ(lines.size(), c.ys.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], (gfx::Rect{5, c.ys[i], 6, 0.25}));
        }
    }
}

TEST(ChordScaleMarks, NoChordAndNullStructuresDrawOnlyTheClef) {
    // A scale is passed in on purpose: the no-chord root has to suppress it, not just the chord's
    // own notes.
    const auto noChord = chordScaleMarks({kW, kH}, card("n", nullptr, "1-2-3"));
    ASSERT_EQ(noChord.size(), 1u);
    EXPECT_EQ(noChord[0].glyph, MusicGlyph::TrebleClef);
    const auto bass = chordScaleMarks({kW, kH}, card("C", nullptr, nullptr, true));
    ASSERT_EQ(bass.size(), 1u);
    EXPECT_EQ(bass[0].glyph, MusicGlyph::BassClef);
    expectAt(bass[0], 0.045 * kW, 25 - 5.8 + 3);
}

TEST(ChordScaleDrawing, CardStaffBarLineAndName) {
    for (const bool bass : {false, true}) {
        SCOPED_TRACE(bass);
        gfx::RecordingCanvas canvas;
        ChordScaleDrawing d = card("C", "1-3-5-b7", "1-2-3-4-5-6-b7", bass);
        d.chord.quality = QStringLiteral("7");
        d.scaleName = QStringLiteral("Mixolydian");
        drawChordScale(canvas, {kW, kH}, d);
        const auto fills = canvas.fills();
        // The fills are indexed by drawing order: the card, five staff lines, then the bar line.
        // More have to follow, which are the clef and the notes.
        ASSERT_GT(fills.size(), 7u);
        expectBounds(fills[0], {0.4, 0.4, kW - 0.8, kH - 0.8});
        EXPECT_EQ(fills[0].state.fillColor, gfx::Color::rgba(1, 1, 1, 1));
        // In bass clef the staff and the bar line move down by one staff space, which is 3.
        const double lower = bass ? 3 : 0;
        for (int i = 0; i < 5; ++i) {
            expectBounds(fills[1 + i], {0.04 * kW, 25 - 6 + 3 * i + lower, 0.92 * kW, 0.25});
        }
        expectBounds(fills[6], {33, std::floor(25 - 6 + lower), 0.25, 12});
        const auto shown = texts(canvas);
        ASSERT_EQ(shown.size(), 1u);
        // The name ends at 0.96 of the width. Measuring it with the same canvas and font keeps the
        // expected place independent of any real font's widths.
        const gfx::TextMetrics m = canvas.measureText("Mixolydian", boldSystemFont(4.2));
        EXPECT_EQ(shown[0].text, QStringLiteral("Mixolydian"));
        EXPECT_DOUBLE_EQ(shown[0].rect.x, std::floor(0.96 * kW - m.width));
        EXPECT_DOUBLE_EQ(shown[0].rect.y, std::floor(kH - m.height() - 1.5));
    }
}

// The asterisks around such a quality are dropped in the text. With the M setting on, the minus is
// written as m, so "*-maj7*" becomes "mmaj7".
TEST(ChordScaleDrawing, AQualityWithoutAGlyphIsWrittenOut) {
    struct Case {
        const char* quality;
        bool useM;
        const char* written;
    };
    const Case cases[] = {{"*sus4*", false, "sus4"},
                          {"*-maj7*", true, "mmaj7"},
                          {"*min*", false, "min"},
                          {"*dim*", false, "dim"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        gfx::RecordingCanvas canvas;
        ChordScaleDrawing d = card("D", nullptr);
        d.chord.quality = QString::fromUtf8(c.quality);
        d.useMForMinor = c.useM;
        drawChordScale(canvas, {kW, kH}, d);
        const auto shown = texts(canvas);
        // Exactly one text: the root adds none, and the scale name is empty here.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.written));
        EXPECT_DOUBLE_EQ(shown[0].rect.x, std::floor(0.5 * kW - 6.6 + 4.2));
        EXPECT_DOUBLE_EQ(shown[0].rect.y, std::floor(5.5));
    }
    // The no-chord mark writes nothing.
    gfx::RecordingCanvas noChord;
    ChordScaleDrawing n = card("n", nullptr);
    n.chord.quality = QStringLiteral("n");
    drawChordScale(noChord, {kW, kH}, n);
    EXPECT_TRUE(texts(noChord).empty());

    gfx::RecordingCanvas glyph;
    ChordScaleDrawing seventh = card("D", nullptr);
    seventh.chord.quality = QStringLiteral("-7");
    drawChordScale(glyph, {kW, kH}, seventh);
    // The "-7" has a glyph of its own, so no text may be written beside it.
    EXPECT_TRUE(texts(glyph).empty());
}

TEST(MusicGlyphs, NoteHeadsSitOnTheirStaffPositions) {
    // u = 1: the staff's lines at 19, 22, ... 31 (treble); position p at 34 - 1.5 (p - 1).
    for (int p = -5; p <= 19; ++p) {
        SCOPED_TRACE(p);
        gfx::RecordingCanvas canvas;
        drawMusicGlyph(canvas, MusicGlyph::WholeNote, {0, noteTop(p)}, 12);
        ASSERT_EQ(canvas.fills().size(), 1u);
        const gfx::Rect b = canvas.fills()[0].devicePath().controlBounds();
        // The marks step by 1.485 a position and the staff by 1.5. That drift of 0.015 adds up to
        // 0.36 over the 24 steps from -5 to 19, which just fits within 0.2 either way.
        EXPECT_NEAR(b.y + b.height / 2, 34 - 1.5 * (p - 1), 0.2);
        EXPECT_LT(b.height, 3.3);  // about a staff space
    }
}

TEST(MusicGlyphs, ClefsStandOnTheirLines) {
    // The treble clef's loop circles the G line (y 28 on the card above); the bass
    // clef's dots stand either side of the F line (y 25 on a bass staff).
    gfx::RecordingCanvas treble;
    drawMusicGlyph(treble, MusicGlyph::TrebleClef, {5.5, 25 - 5.8}, 12);
    const gfx::Rect t = treble.fills().at(0).devicePath().controlBounds();
    // Staff lines are 3 apart, so seven spaces are 21, against 12 for the staff itself.
    EXPECT_NEAR(t.height, 21, 0.5);  // seven spaces
    EXPECT_LT(t.y, 19);              // above the top line
    EXPECT_GT(t.y + t.height, 31);   // below the bottom line
    gfx::RecordingCanvas bass;
    drawMusicGlyph(bass, MusicGlyph::BassClef, {5, 25 - 2.8}, 12);
    const gfx::Rect b = bass.fills().at(0).devicePath().controlBounds();
    EXPECT_NEAR(b.y, 22 - 0.4, 0.5);  // its head level with the top line
    for (const MusicGlyph g : {MusicGlyph::Flat, MusicGlyph::Sharp, MusicGlyph::Natural,
                               MusicGlyph::DoubleSharp, MusicGlyph::DoubleFlat}) {
        EXPECT_GT(musicGlyphWidth(g), 0.1);
        EXPECT_LT(musicGlyphWidth(g), 0.45);
    }
    // This character lies beyond the 16-bit range and takes two QChars, so it is built from one
    // 32-bit code point. The sharp below fits in a single QChar.
    EXPECT_EQ(musicGlyphCharacter(MusicGlyph::TrebleClef), QString::fromUcs4(U"\U0001D11E", 1));
    EXPECT_EQ(musicGlyphCharacter(MusicGlyph::Sharp), QStringLiteral("\u266F"));
}

}  // namespace
}  // namespace ui::chords
