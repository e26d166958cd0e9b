#pragma once

// Reading a song canvas's drawing back from a recording canvas.
#include "chart/song_canvas.h"
#include "gfx/geometry.h"
#include "gfx/recording_canvas.h"

#include <cmath>
#include <cstddef>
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

// A song canvas that notes where each drawn thing of a pass ends in the recording: the
// recording's entries grouped by the canvas's report that one thing is complete.
class ItemCanvas : public chart::SongCanvas {
public:
    explicit ItemCanvas(const gfx::RecordingCanvas& recording) : m_recording(recording) {}
    std::vector<std::size_t> ends;
    // Where each reported part ends in the recording, and what it is.
    struct PartEnd {
        std::size_t end = 0;
        chart::DrawnPart part = chart::DrawnPart::Root;
        std::size_t item = 0;  // the drawn thing it is part of
    };
    std::vector<PartEnd> parts;

protected:
    void itemDrawn() override { ends.push_back(m_recording.entries().size()); }
    void partDrawn(chart::DrawnPart part) override {
        parts.push_back({m_recording.entries().size(), part, ends.size()});
    }

private:
    const gfx::RecordingCanvas& m_recording;
};

// The same rectangle to within a thousandth of a point on every side.
inline bool near(const gfx::Rect& a, const gfx::Rect& b) {
    return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3 &&
           std::abs(a.width - b.width) < 1e-3 && std::abs(a.height - b.height) < 1e-3;
}

}  // namespace chart_test
