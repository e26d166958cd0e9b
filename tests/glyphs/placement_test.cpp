/*
 * Checks the geometry that turns fractional glyph placements into rectangles, and the canvas calls
 * made when a composite is drawn from them. The first tests feed single placements and frames to
 * the rounding and rectangle functions and compare exact numbers. A table test then reads design
 * rectangles from a data file and holds each row against the stored fractions. The last two tests
 * draw whole chord qualities on a recording canvas and inspect the recorded commands and clips.
 */
#include "glyphs/placement.h"
#include "glyphs/composites.h"
#include "glyphs/glyph_kit.h"

#include "gfx/recording_canvas.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using glyphs::Placement;

// Halves go up towards positive infinity, not away from zero: 2.5 becomes 3 but -2.5 becomes -2.
// The -0.9996 case shows that a value just short of a whole number is not cut off towards zero.
TEST(Placement, RoundsHalfUpIncludingNegatives) {
    EXPECT_EQ(glyphs::roundPlacement(2.00056), 2);
    EXPECT_EQ(glyphs::roundPlacement(2.5), 3);
    EXPECT_EQ(glyphs::roundPlacement(-2.5), -2);
    EXPECT_EQ(glyphs::roundPlacement(-0.9996), -1);
}

TEST(Placement, FrameOriginKeepsItsFraction) {
    // The minor sign of "-7" in (10.3, 0, 136, 136): x 12.3, width 44 - 2.
    const auto& placements = glyphs::qualityPlacements("-7");
    ASSERT_EQ(placements.size(), 2u);
    const gfx::Rect r = glyphs::placementRect({10.3, 0, 136, 136}, placements[0].placement);
    EXPECT_FLOAT_EQ(r.x, 12.3f);
    EXPECT_EQ(r.width, 42);
}

// The frame starts at 0, so the half points in x come from the placement itself and not from a
// fractional origin. Halves are exact in binary, which lets the test compare with EXPECT_EQ.
TEST(Placement, HalfPointVariantOfMinorSharpFive) {
    const auto& p = glyphs::qualityPlacements("-#5");
    ASSERT_EQ(p.size(), 3u);
    const gfx::Rect fifth = glyphs::placementRect({0, 0, 100, 100}, p[1].placement);
    EXPECT_EQ(fifth.x, 52.5);
    EXPECT_EQ(fifth.width, 24);
    const gfx::Rect sharp = glyphs::placementRect({0, 0, 100, 100}, p[2].placement);
    EXPECT_EQ(sharp.x, 33.5);
    EXPECT_EQ(sharp.width, 18);
}

// A negative y is legal here: the fifth part sticks out one point above a 136 point frame. In a
// frame half that size the overhang rounds away to 0.
TEST(Placement, StackedAccidentalStartsAboveTheFrame) {
    const auto& p = glyphs::qualityPlacements("7b9b13");
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(glyphs::placementRect({0, 0, 136, 136}, p[4].placement).y, -1);
    EXPECT_EQ(glyphs::placementRect({0, 0, 68, 68}, p[4].placement).y, 0);
}

// A frame with negative size names its far corner: 100 + (-100) = 0, so both frames cover 0 to 100
// on each axis.
TEST(Placement, NegativeFrameIsReadStandardized) {
    const Placement p{0.25, 0.25, 0.75, 0.75, 10, 10, false, false};
    EXPECT_EQ(glyphs::placementRect({100, 100, -100, -100}, p),
              glyphs::placementRect({0, 0, 100, 100}, p));
}

struct RootCase {
    const char* code;
    gfx::Rect frame;
    std::vector<gfx::Rect> expected;
};

TEST(Placement, NumberRoots) {
    // The second frame is half the first. Half of 57 is 28.5 and half of 55 is 27.5, and they come
    // out as 29 and 28, so halves go up here too.
    const RootCase cases[] = {
        {"2", {0, 0, 128, 84}, {{22, 28, 57, 55}}},
        {"2", {0, 0, 64, 42}, {{11, 14, 29, 28}}},
        {"#4", {0, 0, 128, 84}, {{8, 21, 27, 45}, {32, 28, 51, 55}}},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.code);
        const auto& p = glyphs::rootPlacements(c.code);
        ASSERT_EQ(p.size(), c.expected.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(glyphs::placementRect(c.frame, p[i].placement), c.expected[i]);
        }
    }
    EXPECT_TRUE(glyphs::rootPlacements("#4")[0].placement.flipped);
}

// The design rectangles (whole design points in a 136 x 136 frame) are an independent
// transcription of the layout; the fractions must reproduce every one of them.
TEST(Placement, QualityFractionsReproduceTheDesignRectangles) {
    QFile file(QStringLiteral(ZORVI_TEST_DATA_DIR "/quality_design_rects.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    QHash<QString, int> seen;
    int rows = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty()) {
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 11) << line.toStdString();
        SCOPED_TRACE(line.toStdString());
        // The file counts parts from 1, the vector from 0.
        const int index = f[1].toInt() - 1;
        const auto& placements = glyphs::qualityPlacements(f[0]);
        ASSERT_LT(index, static_cast<int>(placements.size()));
        // A missing key starts at 0 in the hash, so this both counts the rows of a quality and
        // requires them in order without a gap.
        EXPECT_EQ(index, seen[f[0]]++);
        const auto& cp = placements[static_cast<size_t>(index)];
        EXPECT_EQ(QString::fromLatin1(glyphs::componentName(cp.component)), f[2]);
        EXPECT_EQ(cp.placement.canvasWidth, f[3].toDouble());
        EXPECT_EQ(cp.placement.canvasHeight, f[4].toDouble());
        const gfx::Rect r = glyphs::placementRect({0, 0, 136, 136}, cp.placement);
        EXPECT_EQ(r.x, f[5].toDouble());
        EXPECT_EQ(r.y, f[6].toDouble());
        EXPECT_EQ(r.x + r.width, f[7].toDouble());
        EXPECT_EQ(r.y + r.height, f[8].toDouble());
        EXPECT_EQ(r.width, f[9].toDouble());
        EXPECT_EQ(r.height, f[10].toDouble());
        EXPECT_EQ(cp.placement.flipped, cp.component == glyphs::Component::Sharp ||
                                            cp.component == glyphs::Component::SixNine);
        ++rows;
    }
    // Fixed totals make a shortened data file fail, which the loop alone would accept. The loop
    // below then shows that no listed quality has a placement without a row.
    EXPECT_EQ(rows, 161);
    EXPECT_EQ(seen.size(), 60);
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        EXPECT_EQ(static_cast<size_t>(it.value()), glyphs::qualityPlacements(it.key()).size())
            << it.key().toStdString();
    }
}

TEST(Placement, CompositeMapsCanvasWithFlipAndClip) {
    gfx::RecordingCanvas canvas;
    glyphs::ZuzaDazazIzi::drawChordQuality7Sharp9(canvas, {10.25, 20.5, 136, 136}, false, 0);
    EXPECT_EQ(canvas.saveDepth(), 0);
    const QStringList lines = canvas.lines();
    // The sharp (third placement) is flipped inside (46, 39, 25, 69) from the origin.
    const QStringList expected = {
        "save",     "clip 56.25 59.5 25 69", "translate 56.25 59.5", "translate 0 69", "scale 1 -1",
        "scale 1 1"};
    // The clip line identifies the sharp: 10.25 + 46 = 56.25 and 20.5 + 39 = 59.5. The save that
    // belongs to it stands one line earlier, hence i - 1.
    int start = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] == expected[1]) {
            start = i - 1;
        }
    }
    ASSERT_GE(start, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(start, expected.size()), expected);
}

TEST(Placement, ZeroSizedPlacementClipsEverythingAway) {
    gfx::RecordingCanvas canvas;
    // A frame 0.1 wide leaves the parts no whole point of width. The fills are still issued, so
    // the empty clip is what keeps them from showing.
    glyphs::ZuzaDazazIzi::drawChordQuality7b9(canvas, {0, 0, 0.1, 136}, false, 0);
    ASSERT_FALSE(canvas.fills().empty());
    for (const auto& fill : canvas.fills()) {
        ASSERT_TRUE(fill.state.clip.has_value());
        EXPECT_TRUE(fill.state.clip->isEmpty());
    }
}

}  // namespace
