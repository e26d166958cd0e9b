/*
 * Draws guitar and ukulele diagrams onto a recording canvas and checks the recorded shapes and
 * texts against measures worked out by hand. `draw` runs the drawing once and splits the record
 * into fills and texts. The fills are then addressed by index, so these tests fix the drawing
 * order too: panel, strings, frets, nut if there is one, then dots in string order. An extra fill
 * placed before the dots shifts the later indices.
 */
#include "ui/chords/guitar_chord_drawing.h"

#include "canvas_checks.h"
#include "ui/chords/panel_shapes.h"
#include "ui/kit/style_kit_ios.h"

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

using namespace ui::chords::testing;

// A guitar diagram 80 x 100: f = 1, fret spacing F = 100 / 7, string spacing D = 10,
// grid from x 15, y 1.5 F, 51 wide; marks measured from E' = 11.5.
constexpr double kW = 80, kH = 100, kF = 100.0 / 7, kTop = 1.5 * kF;

struct Drawn {
    gfx::RecordingCanvas canvas;
    std::vector<Entry> fills;
    std::vector<Entry> texts;
};

std::unique_ptr<Drawn> draw(const GuitarChordDrawing& chord, gfx::Size size = {kW, kH}) {
    auto d = std::make_unique<Drawn>();
    drawGuitarChord(d->canvas, size, chord);
    d->fills = d->canvas.fills();
    d->texts = texts(d->canvas);
    return d;
}

GuitarChordDrawing guitar(const char* position, const char* code, const char* name = "C") {
    GuitarChordDrawing c;
    c.chordName = QString::fromUtf8(name);
    c.position = QString::fromUtf8(position);
    c.chordCode = QString::fromUtf8(code);
    return c;
}

// Matches the whole text whatever its role, so a chord name equal to a string name would be
// returned along with it.
std::vector<Entry> textsNamed(const Drawn& d, const QString& text) {
    std::vector<Entry> out;
    for (const Entry& e : d.texts) {
        if (e.text == text) {
            out.push_back(e);
        }
    }
    return out;
}

TEST(GuitarChordDrawing, PanelStringsFretsAndNutAtTheirMeasures) {
    const auto d = draw(guitar("0", "x32010"));
    // panel, 6 strings, 6 frets, nut, 3 dots
    ASSERT_EQ(d->fills.size(), 17u);
    // The outline is 1.5 wide, and insetting the panel by half of that, 0.75, keeps the whole line
    // within the canvas.
    expectBounds(d->fills[0], {0.75, 0.75, kW - 1.5, kH - 1.5});
    EXPECT_EQ(d->fills[0].state.fillColor, ui::kit::StyleKitIOS::chordDiagramsBackgroundColor());
    const auto strokes = entriesOf(d->canvas, gfx::RecordingCanvas::Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_DOUBLE_EQ(strokes[0].stroke.width, 1.5);
    EXPECT_EQ(strokes[0].stroke.join, gfx::LineJoin::Round);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Strings run half a point past the five fret spaces, to the middle of the last fret line,
        // which is 1 thick.
        expectBounds(d->fills[1 + i], {15.0 + 10 * i, kTop, 1, 5 * kF + 0.5});
        expectBounds(d->fills[7 + i], {15, kTop + kF * i, 51, 1});
        EXPECT_EQ(d->fills[1 + i].state.fillColor, gfx::Color::rgba(1, 1, 1, 1));
    }
    // The nut starts one point above the grid and is 3 high, so it covers the first fret line.
    expectBounds(d->fills[13], {15, kTop - 1, 51, 3});
}

TEST(GuitarChordDrawing, MarksAndDotsFollowTheCode) {
    const auto d = draw(guitar("0", "x32010"));
    // Dots on strings 1 (fret space 3), 2 (space 2) and 4 (space 1).
    const struct { int string, space; } dots[] = {{1, 3}, {2, 2}, {4, 1}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The place in the code is the string and the digit is the fret space. For the "3" at
        // place 1, x = 11.5 + 10 = 21.5 and y = 1.5 F + 0.25 F + 2 F = 3.75 F, about 53.6.
        expectBounds(d->fills[14 + k], {11.5 + 10 * dots[k].string,
                                        kTop + 0.25 * kF + kF * (dots[k].space - 1), 8, 8});
    }
    const auto muted = textsNamed(*d, "X");
    ASSERT_EQ(muted.size(), 1u);
    expectAt(muted[0], 12, 0.8 * kF);
    EXPECT_EQ(muted[0].font, boldSystemFont(8));
    const auto open = textsNamed(*d, "O");
    // The zeros stand at places 3 and 5, hence x = 12 + 30 and 12 + 50.
    ASSERT_EQ(open.size(), 2u);
    expectAt(open[0], 42, 0.8 * kF);
    expectAt(open[1], 62, 0.8 * kF);
}

TEST(GuitarChordDrawing, PositionNumberOrNutNeverBoth) {
    const auto open = draw(guitar("0", "x32010"));
    EXPECT_TRUE(textsNamed(*open, "0").empty());

    // Any position but "0" or an empty one shows as a number in place of the nut: 13 fills for
    // panel, strings and frets, plus a dot for each of the six digits.
    const auto barre = draw(guitar("5", "133211"));
    EXPECT_EQ(barre->fills.size(), 13u + 6u);  // no nut, six dots
    const auto number = textsNamed(*barre, "5");
    ASSERT_EQ(number.size(), 1u);
    const double width = barre->canvas.measureText("5", systemFont(12)).width;
    // The number is right-aligned to x = 12, so a wider one grows to the left, away from the grid.
    expectAt(number[0], 12 - width, kTop + 0.1 * kF);

    const auto blank = draw(guitar("", "xxxxxx"));
    EXPECT_EQ(blank->fills.size(), 13u);  // panel, strings, frets
    EXPECT_EQ(textsNamed(*blank, "X").size(), 6u);
}

TEST(GuitarChordDrawing, LabelCentredOnTopAndStringNamesBelow) {
    const auto d = draw(guitar("0", "x32010", "D-7"));
    const auto label = textsNamed(*d, "D-7");
    ASSERT_EQ(label.size(), 1u);
    const double width = d->canvas.measureText("D-7", systemFont(12)).width;
    expectAt(label[0], kW / 2 - width / 2, -1);

    const double t = d->canvas.measureText("A", systemFont(7)).height();
    const QStringList names = guitarStringNames(false, false);
    int seen = 0;
    for (const Entry& e : d->texts) {
        // Only the string names use the 7-point font, so the size alone separates them from the
        // label and the marks.
        if (e.font == systemFont(7)) {
            SCOPED_TRACE(seen);
            EXPECT_EQ(e.text, names.at(seen));
            expectAt(e, 13.5 + 10 * seen, kH + 1 - t);
            ++seen;
        }
    }
    EXPECT_EQ(seen, 6);
}

TEST(GuitarChordDrawing, UkuleleHasNoOpenMarksAndItsOwnGrid) {
    GuitarChordDrawing uke = guitar("0", "0003", "C");
    uke.ukulele = true;
    // 60 x 100: D = 10 again, grid top at 1.2 F, 31 wide.
    const auto d = draw(uke, {60, 100});
    EXPECT_TRUE(textsNamed(*d, "O").empty());
    // Panel, 4 strings, 6 frets, nut and a single dot: the three zeros of "0003" add neither dots
    // nor open marks.
    ASSERT_EQ(d->fills.size(), 1u + 4 + 6 + 1 + 1);
    expectBounds(d->fills[1], {15, 1.2 * kF, 1, 5 * kF + 0.5});
    expectBounds(d->fills[5], {15, 1.2 * kF, 31, 1});
    expectBounds(d->fills[12], {11.5 + 30, 1.2 * kF + 0.25 * kF + 2 * kF, 8, 8});
    const double t = d->canvas.measureText("C", systemFont(7)).height();
    // Looks for "G" because "C" is both a string and the chord's name here, and would match twice.
    const auto names = textsNamed(*d, "G");
    ASSERT_EQ(names.size(), 1u);
    expectAt(names[0], 13.5, 100 + 1 - t - 0.1 * kF);
}

TEST(GuitarChordDrawing, LeftHandedIsTheMirrorImage) {
    for (const bool ukulele : {false, true}) {
        SCOPED_TRACE(ukulele);
        // Position "3" leaves out the nut, so the dots follow the frets directly, as `firstDot`
        // assumes.
        GuitarChordDrawing right = guitar("3", ukulele ? "x213" : "x13331");
        right.ukulele = ukulele;
        GuitarChordDrawing left = right;
        left.leftHanded = true;
        const double w = ukulele ? 60 : 80;
        const auto r = draw(right, {w, 100});
        const auto l = draw(left, {w, 100});
        ASSERT_EQ(r->fills.size(), l->fills.size());
        const int strings = ukulele ? 4 : 6;
        const std::size_t firstDot = 1 + strings + 6;  // after the panel, strings, frets
        auto centreX = [](const Entry& e) {
            const gfx::Rect b = e.devicePath().controlBounds();
            return b.x + b.width / 2;
        };
        // The grid is symmetric about x = (w + f) / 2 (the strings are f wide) ...
        for (int i = 0; i < strings; ++i) {
            // Pairs the outer strings and works inwards: on the guitar the centres 15.5 and 65.5
            // add up to 81, which is w + 1.
            EXPECT_NEAR(centreX(r->fills[1 + i]) + centreX(r->fills[strings - i]), w + 1, 1e-9);
        }
        // ... and every dot lands on the mirrored string, in the same fret space.
        ASSERT_GT(r->fills.size(), firstDot);
        for (std::size_t i = firstDot; i < r->fills.size(); ++i) {
            SCOPED_TRACE(i);
            // Both drawings emit dots in code order, so equal indices mean the same string. String
            // 1 has its dot centred at 25.5 for the right hand and at 55.5 for the left, again 81
            // together.
            EXPECT_NEAR(centreX(r->fills[i]) + centreX(l->fills[i]), w + 1, 1e-9);
            EXPECT_NEAR(r->fills[i].devicePath().controlBounds().y,
                        l->fills[i].devicePath().controlBounds().y, 1e-9);
        }
        const auto rx = textsNamed(*r, "X");
        const auto lx = textsNamed(*l, "X");
        ASSERT_EQ(rx.size(), 1u);
        ASSERT_EQ(lx.size(), 1u);
        EXPECT_NEAR(lx[0].rect.x, w - 11.5 - 6, 1e-9);
        QStringList reversed = guitarStringNames(ukulele, false);
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(guitarStringNames(ukulele, true), reversed);
    }
}

TEST(GuitarChordDrawing, OddCodesDrawWithoutFailing) {
    // A short code mutes the strings it lacks; a fret digit past 5 falls below the grid.
    const auto shortCode = draw(guitar("1", "x7"));
    // One "X" is written in the code and four more stand for the missing strings.
    EXPECT_EQ(textsNamed(*shortCode, "X").size(), 5u);
    ASSERT_EQ(shortCode->fills.size(), 14u);
    // The grid ends at 1.5 F + 5 F = 6.5 F, while space 7 puts the dot at 1.5 F + 0.25 F + 6 F =
    // 7.75 F.
    EXPECT_GT(shortCode->fills[13].devicePath().controlBounds().y, kTop + 5 * kF);
    const auto empty = draw(guitar("", ""));
    EXPECT_EQ(textsNamed(*empty, "X").size(), 6u);
    GuitarChordDrawing noName = guitar("0", "x32010");
    noName.chordName = QString();
    const auto unnamed = draw(noName);
    // One muted and two open marks, then six string names; a null chord name adds no text at all.
    EXPECT_EQ(unnamed->texts.size(), 3u + 6u);  // marks and string names only
}

}  // namespace
}  // namespace ui::chords
