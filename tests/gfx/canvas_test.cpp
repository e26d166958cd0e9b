/*
 * Drives a recording canvas through transforms, clips, colours and save/restore, then compares its
 * state and log with numbers worked out by hand. Coordinates are mapped by the transform in force
 * when a call is made, so the order of calls decides the expected values. A recorded fill keeps
 * the depth and state it was drawn under, even once the canvas has been restored.
 */
#include "gfx/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

using gfx::RecordingCanvas;

TEST(Canvas, TranslateThenScaleWorksInTheSpaceLeftBefore) {
    RecordingCanvas canvas;
    canvas.translate(10, 20);
    canvas.scale(2, 3);
    // The scale applies to the point first, then the translation: x is 1 * 2 + 10 = 12 and y is 1
    // * 3 + 20 = 23.
    EXPECT_EQ(canvas.state().transform.map({1, 1}), (gfx::Point{12, 23}));
    canvas.translate(1, 1);
    // The second translation is measured in scaled units, so (1, 1) moves the origin by (2, 3).
    EXPECT_EQ(canvas.state().transform.map({0, 0}), (gfx::Point{12, 23}));
}

TEST(Canvas, SaveRestoreBringsBackEveryPartOfTheState) {
    RecordingCanvas canvas;
    const gfx::GraphicsState before = canvas.state();
    canvas.save();
    canvas.translate(5, 5);
    canvas.scale(-1, 2);
    canvas.clipToRect({0, 0, 10, 10});
    canvas.setFillColor({1, 0, 0, 1});
    canvas.setStrokeColor({0, 1, 0, 1});
    canvas.setBlendMode(gfx::BlendMode::Darken);
    EXPECT_EQ(canvas.saveDepth(), 1);
    canvas.restore();
    EXPECT_EQ(canvas.state(), before);
    EXPECT_EQ(canvas.saveDepth(), 0);
    canvas.restore();  // unbalanced: ignored
    EXPECT_EQ(canvas.saveDepth(), 0);
}

TEST(Canvas, ClipsIntersectInDeviceSpace) {
    RecordingCanvas canvas;
    canvas.clipToRect({0, 0, 100, 100});
    canvas.translate(90, 90);
    canvas.scale(-1, -1);  // flipped: (0,0,20,20) covers device (70..90)
    canvas.clipToRect({0, 0, 20, 20});
    ASSERT_TRUE(canvas.state().clip.has_value());
    EXPECT_EQ(*canvas.state().clip, (gfx::Rect{70, 70, 20, 20}));
    canvas.clipToRect({-30, -30, 5, 5});  // device 115..120: outside
    // Clips that do not meet leave an empty clip, which is different from having no clip at all.
    EXPECT_TRUE(canvas.state().clip->isEmpty());
}

TEST(Canvas, ClipReadsANegativeRectangleStandardized) {
    RecordingCanvas canvas;
    canvas.clipToRect({10, 10, -4, -6});
    EXPECT_EQ(*canvas.state().clip, (gfx::Rect{6, 4, 4, 6}));
}

TEST(RecordingCanvas, LogsCallsWithState) {
    RecordingCanvas canvas;
    canvas.save();
    canvas.translate(1.5, 2);
    canvas.setFillColor({0.898, 0.157, 0.09, 1});
    gfx::Path p;
    p.moveTo({0, 0});
    p.lineTo({1, 0});
    p.cubicTo({1, 1}, {0.5, 1}, {0, 1});
    p.close();
    canvas.fillPath(p, gfx::FillRule::EvenOdd);
    canvas.fillPath(gfx::Path());  // empty: not drawn
    canvas.restore();
    const QStringList expected = {"save", "translate 1.5 2", "color 0.898 0.157 0.09 1",
                                  "fill evenodd M 0 0 L 1 0 C 1 1 0.5 1 0 1 Z", "restore"};
    EXPECT_EQ(canvas.lines(), expected);
    const auto fills = canvas.fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].depth, 1);
    EXPECT_EQ(fills[0].state.fillColor, (gfx::Color{0.898, 0.157, 0.09, 1}));
    // Element 1 is the line to (1, 0), which the recorded translation moves to (2.5, 2).
    EXPECT_EQ(fills[0].devicePath().elements()[1].end(), (gfx::Point{2.5, 2}));
}

}  // namespace
