#pragma once

// Reading a song canvas's drawing back from a recording canvas.
#include "gfx/geometry.h"
#include "gfx/recording_canvas.h"

#include <cmath>
#include <vector>

namespace chart_test {

// The text entries of a recording, in drawing order.
inline std::vector<gfx::RecordingCanvas::Entry> texts(const gfx::RecordingCanvas& canvas) {
    std::vector<gfx::RecordingCanvas::Entry> out;
    for (const auto& e : canvas.entries()) {
        if (e.kind == gfx::RecordingCanvas::Kind::Text) {
            out.push_back(e);
        }
    }
    return out;
}

// The same rectangle to within a thousandth of a point on every side.
inline bool near(const gfx::Rect& a, const gfx::Rect& b) {
    return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3 &&
           std::abs(a.width - b.width) < 1e-3 && std::abs(a.height - b.height) < 1e-3;
}

}  // namespace chart_test
