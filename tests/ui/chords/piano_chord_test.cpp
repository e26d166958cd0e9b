/*
 * Draws piano diagrams on a recording canvas and checks the recorded shapes by their place in the
 * drawing order. Fill 0 is the panel, 1 to 28 are the white keys, 29 to 48 the black keys, and the
 * dots follow, so a change of drawing order breaks the indices even if the picture looks the same.
 * Labels are recorded apart from the fills and checked as texts.
 */
#include "ui/chords/piano_chord_drawing.h"

#include "canvas_checks.h"
#include "ui/chords/panel_shapes.h"
#include "ui/kit/style_kit_ios.h"

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

using namespace ui::chords::testing;

// 200 x 60: u = 1, key slots s = 199 / 28.
constexpr double kW = 200, kH = 60, kSlot = 199.0 / 28;
// Each of the 28 white keys has a black one on its left, except the 8 with i % 7 of 0 or 3, which
// leaves 20. The total is also the index of the first dot.
constexpr std::size_t kKeys = 1 + 28 + 20;  // panel, white keys, black keys

const gfx::Color kBlack = gfx::Color::rgba(0, 0, 0, 1);
const gfx::Color kWhite = gfx::Color::rgba(1, 1, 1, 1);

std::vector<Entry> drawFills(const char* code, gfx::RecordingCanvas& canvas) {
    PianoChordDrawing chord;
    chord.chordName = QStringLiteral("C");
    chord.chordCode = QString::fromUtf8(code);
    drawPianoChord(canvas, {kW, kH}, chord);
    return canvas.fills();
}

TEST(PianoChordDrawing, PanelAndTwentyEightKeysWithTheTintedC) {
    gfx::RecordingCanvas canvas;
    const auto fills = drawFills("", canvas);
    ASSERT_EQ(fills.size(), kKeys);
    // Inset by u with rounded top corners; the path starts at (u, 3u).
    expectBounds(fills[0], {1, 1, kW - 2, kH - 2});
    EXPECT_EQ(fills[0].path.elements().front().points[0], (gfx::Point{1, 3}));
    EXPECT_EQ(fills[0].state.fillColor, ui::kit::StyleKitIOS::chordDiagramsBackgroundColor());
    for (int i = 0; i < 28; ++i) {
        SCOPED_TRACE(i);
        expectBounds(fills[1 + i], {1 + kSlot * i, kH / 3, kSlot - 1, 0.66 * kH - 1});
        EXPECT_EQ(fills[1 + i].state.fillColor,
                  i == 14 ? gfx::Color::rgba(194 / 255.0, 220 / 255.0, 236 / 255.0, 1) : kWhite);
    }
    // Black keys left of every white key but the Cs and Fs, 0.4 h tall, from h/3 - u.
    std::size_t k = 29;
    // k counts the black keys drawn and i the white slots, so k moves on only when a slot is not
    // skipped. The first black key is at i = 1, with x = 1 + 7.107 - 3.554 = 4.55.
    for (int i = 0; i < 28; ++i) {
        if (i % 7 == 0 || i % 7 == 3) {
            continue;
        }
        SCOPED_TRACE(i);
        expectBounds(fills[k], {1 + kSlot * i - kSlot / 2, kH / 3 - 1, kSlot - 1, 0.4 * kH});
        EXPECT_EQ(fills[k].state.fillColor, kBlack);
        ++k;
    }
}

TEST(PianoChordDrawing, DotsOnWhiteKeysAndRingsOnBlackKeys) {
    {
        gfx::RecordingCanvas canvas;
        const auto fills = drawFills("28-32-36", canvas);
        ASSERT_EQ(fills.size(), kKeys + 3);
        for (int k = 0; k < 3; ++k) {
            // An even p lies on white key p / 2: 28 gives slot 14, so x = 1.5 + 99.5 = 101, inside
            // the key that starts at 100.5.
            const double p = 28 + 4 * k;
            expectBounds(fills[kKeys + k], {1.5 + kSlot * p / 2, 0.8 * kH, 5, 5});
            EXPECT_EQ(fills[kKeys + k].state.fillColor, kBlack);
        }
        // The first dot sits on the tinted C.
        const gfx::Rect c = fills[1 + 14].devicePath().controlBounds();
        const gfx::Rect dot = fills[kKeys].devicePath().controlBounds();
        EXPECT_GT(dot.x, c.x);
        EXPECT_LT(dot.x + dot.width, c.x + c.width);
    }
    {
        gfx::RecordingCanvas canvas;
        const auto fills = drawFills("29", canvas);
        ASSERT_EQ(fills.size(), kKeys + 2);
        // An odd number lands half a slot on: 14.5 slots are 103.05, and 1 more is the left edge
        // of the black key at i = 15. The white disc must come first, as the smaller black one is
        // drawn over it.
        const double x = kSlot * 29 / 2;
        expectBounds(fills[kKeys], {1 + x, 0.5 * kH, 6, 6});
        EXPECT_EQ(fills[kKeys].state.fillColor, kWhite);
        expectBounds(fills[kKeys + 1], {2 + x, 0.5 * kH + 1, 4, 4});
        EXPECT_EQ(fills[kKeys + 1].state.fillColor, kBlack);
    }
}

TEST(PianoChordDrawing, ElementsThatAreNoNumberCountAsTheFirstKey) {
    gfx::RecordingCanvas canvas;
    const auto fills = drawFills("abc-14x", canvas);
    ASSERT_EQ(fills.size(), kKeys + 2);
    expectBounds(fills[kKeys], {1.5, 0.8 * kH, 5, 5});
    // The leading digits of "14x" still count: 14 / 2 = 7 slots, not the first key.
    expectBounds(fills[kKeys + 1], {1.5 + kSlot * 7, 0.8 * kH, 5, 5});
}

TEST(PianoChordDrawing, LabelCentredOnTop) {
    gfx::RecordingCanvas canvas;
    PianoChordDrawing chord;
    chord.chordName = QStringLiteral("C-7");
    chord.useMForMinor = true;
    drawPianoChord(canvas, {kW, kH}, chord);
    const auto shown = texts(canvas);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cm7"));
    EXPECT_EQ(shown[0].font, systemFont(14));
    EXPECT_EQ(shown[0].state.fillColor, kWhite);
    const double width = canvas.measureText("Cm7", systemFont(14)).width;
    expectAt(shown[0], kW / 2 - width / 2, -1);

    gfx::RecordingCanvas unnamed;
    drawPianoChord(unnamed, {kW, kH}, PianoChordDrawing{});
    EXPECT_TRUE(texts(unnamed).empty());
}

}  // namespace
}  // namespace ui::chords
