/*
 * Picks the entries of one kind out of a recording canvas and compares their positions with
 * expected ones, within a small tolerance. The checks use EXPECT macros, so a mismatch in one
 * coordinate still lets the others be reported.
 */
#pragma once

#include "gfx/recording_canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui::chords::testing {

using Entry = gfx::RecordingCanvas::Entry;

// The entries of one kind, in drawing order.
inline std::vector<Entry> entriesOf(const gfx::RecordingCanvas& canvas,
                                    gfx::RecordingCanvas::Kind kind) {
    // Holds copies, so drawing more on the canvas later does not change a list already taken.
    std::vector<Entry> out;
    for (const Entry& e : canvas.entries()) {
        if (e.kind == kind) {
            out.push_back(e);
        }
    }
    return out;
}

inline std::vector<Entry> texts(const gfx::RecordingCanvas& canvas) {
    return entriesOf(canvas, gfx::RecordingCanvas::Kind::Text);
}

// A filled shape's box in device space against the expected rectangle.
inline void expectBounds(const Entry& entry, const gfx::Rect& expected, double tolerance = 1e-9) {
    const gfx::Rect b = entry.devicePath().controlBounds();
    EXPECT_NEAR(b.x, expected.x, tolerance);
    EXPECT_NEAR(b.y, expected.y, tolerance);
    EXPECT_NEAR(b.width, expected.width, tolerance);
    EXPECT_NEAR(b.height, expected.height, tolerance);
}

inline void expectAt(const Entry& text, double x, double y, double tolerance = 1e-9) {
    // Only the position is compared, not the size; the text is printed to tell which label is off.
    EXPECT_NEAR(text.rect.x, x, tolerance) << text.text.toStdString();
    EXPECT_NEAR(text.rect.y, y, tolerance) << text.text.toStdString();
}

}  // namespace ui::chords::testing
