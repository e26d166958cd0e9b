/*
 * Runs the methods of notationKitMethods() through the same set of checks, after making sure that
 * no artwork is missing. Each is drawn on a new RecordingCanvas with different flags and frames,
 * and the recorded state and fills show whether it restored the canvas and how it treats frames
 * that are not finite or have no width.
 */
#include "glyphs/glyph_kit.h"
#include "glyphs/kit_registry.h"
#include "glyphs/notation_artwork.h"

#include "gfx/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using K = glyphs::ZuzaDazazIzi;

TEST(NotationKit, EveryOutlineIsPresent) {
    EXPECT_EQ(glyphs::notation::missingNotationArtwork(), QStringList());
}

TEST(NotationKit, EveryMethodLeavesTheStateAsItFoundIt) {
    const auto methods = glyphs::notationKitMethods();
    // The number is fixed on purpose of comparison, so adding or removing a method means changing
    // it and the breakdown beside it.
    ASSERT_EQ(methods.size(),
              44u);  // 7 bar symbols, 10 marks, 21 composites and parts, 6 editor marks
    const glyphs::GlyphFlags flagSets[] = {{false, false, 0, false},
                                           {true, false, 6, false},
                                           {false, true, 6, false},
                                           {true, true, 2, false}};
    for (const auto& m : methods) {
        for (const auto& flags : flagSets) {
            SCOPED_TRACE(m.name.toStdString() + " font " + std::to_string(flags.font));
            gfx::RecordingCanvas canvas;
            canvas.translate(3.5, 7.25);
            canvas.clipToRect({0, 0, 400, 300});
            const gfx::GraphicsState before = canvas.state();
            // The frame is three times the method's own canvas and has a fractional origin, so
            // scaling and placement both come into play.
            m.draw(canvas, {10.3, 20.6, m.canvas.width * 3, m.canvas.height * 3}, flags);
            EXPECT_EQ(canvas.saveDepth(), 0);
            EXPECT_EQ(canvas.state().transform, before.transform);
            EXPECT_EQ(canvas.state().clip, before.clip);
            EXPECT_EQ(canvas.state().blendMode, before.blendMode);
            // Only the measure highlight may draw nothing (without a colour it is not called here).
            EXPECT_FALSE(canvas.fills().empty() &&
                         !(m.name == QLatin1String("drawHandFrame") && flags.font != 6.0f));
            for (const auto& f : canvas.fills()) {
                EXPECT_TRUE(f.path.isFinite());
            }
        }
    }
}

TEST(NotationKit, NonFiniteFramesDrawNothing) {
    const double nan = std::nan("");
    for (const auto& m : glyphs::notationKitMethods()) {
        if (m.form == glyphs::GlyphForm::Component) {
            continue;  // components take no frame
        }
        for (const gfx::Rect& frame :
             {gfx::Rect{nan, 0, 10, 10}, gfx::Rect{0, 0, INFINITY, 10}, gfx::Rect{0, nan, 1, 1}}) {
            gfx::RecordingCanvas canvas;
            // Font 6 is used because drawHandFrame fills nothing outside the hand-written set, and
            // would pass here whatever the frame.
            m.draw(canvas, frame, glyphs::GlyphFlags{true, true, 6, false});
            EXPECT_TRUE(canvas.fills().empty()) << m.name.toStdString();
            EXPECT_EQ(canvas.saveDepth(), 0);
        }
    }
}

TEST(NotationKit, ZeroSizedFramesPaintNoArea) {
    for (const auto& m : glyphs::notationKitMethods()) {
        gfx::RecordingCanvas canvas;
        // Only the width is zero; the height stays 12, which is why the check below looks at the
        // width.
        m.draw(canvas, {5, 5, 0, 12}, glyphs::GlyphFlags{false, false, 0, false});
        for (const auto& f : canvas.fills()) {
            const gfx::Rect bounds = f.devicePath().controlBounds();
            // A method may still record fills, but each one must have collapsed to zero width or
            // lie under an empty clip. Recording no fill at all passes too.
            const bool clippedAway = f.state.clip && f.state.clip->isEmpty();
            EXPECT_TRUE(bounds.width == 0 || clippedAway) << m.name.toStdString();
        }
    }
}

}  // namespace
