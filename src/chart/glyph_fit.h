#pragma once

// Fitting a glyph into the room it has: the glyph kit stretches every glyph over its
// rectangle, so a narrower rectangle draws a narrower glyph at the same place.
#include "gfx/canvas.h"
#include "gfx/geometry.h"
#include "gfx/recording_canvas.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace chart {

// The boxes of what `draw` puts on a canvas, one for each fill, stroke and text, in its
// user space (clipped); a text's box is its line's.
template <typename Draw>
std::vector<gfx::Rect> inkBoxes(Draw&& draw) {
    gfx::RecordingCanvas scratch;
    draw(scratch);
    std::vector<gfx::Rect> boxes;
    for (const auto& e : scratch.entries()) {
        gfx::Rect r;
        if (e.kind == gfx::RecordingCanvas::Kind::Fill ||
            e.kind == gfx::RecordingCanvas::Kind::Stroke) {
            r = e.devicePath().controlBounds();
        } else if (e.kind == gfx::RecordingCanvas::Kind::Text) {
            const gfx::TextMetrics m = scratch.measureText(e.text, e.font);
            r = e.state.transform.mapRect({e.rect.x, e.rect.y, m.width, m.height()});
        } else {
            continue;
        }
        if (e.state.clip) {
            r = r.intersected(*e.state.clip);
        }
        if (r.width > 0 && r.height > 0) {
            boxes.push_back(r);
        }
    }
    return boxes;
}

// The right edge of what `draw` puts on a canvas, in its user space, its texts (a quality
// drawn as text) included; none for nothing.
template <typename Draw>
std::optional<double> inkRight(Draw&& draw) {
    std::optional<double> right;
    for (const gfx::Rect& r : inkBoxes(std::forward<Draw>(draw))) {
        right = std::max(right.value_or(r.x + r.width), r.x + r.width);
    }
    return right;
}

// Narrows `rect` from its left edge until what `draw` puts into it ends before
// `right`; a glyph that fits keeps its rectangle. Never below a sixth of its width, so
// that a crowded symbol keeps a trace of its shape.
template <typename Draw>
gfx::Rect fitted(gfx::Rect rect, std::optional<double> right, Draw&& draw) {
    // The kit draws inside its rectangle: one that ends in the room needs no measuring.
    if (!right || rect.x + rect.width <= *right) {
        return rect;
    }
    const double least = rect.width / 6;
    // Placements round to whole points: a few passes settle the rounding.
    for (int pass = 0; pass < 4; ++pass) {
        const auto ink = inkRight([&](gfx::Canvas& c) { draw(c, rect); });
        if (!ink || *ink <= *right || rect.width <= least) {
            break;
        }
        const double used = *ink - rect.x;
        const double room = *right - rect.x;
        const double scaled = used > 0 && room > 0 ? rect.width * room / used : least;
        rect.width = std::max(least, std::min(scaled, rect.width - 0.25));
    }
    return rect;
}

}  // namespace chart
