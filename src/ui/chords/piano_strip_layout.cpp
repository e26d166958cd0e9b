/*
 * Sizes the piano strip's diagrams and stacks them in a centred column. pianoDiagramSize chooses a
 * width from the screen and the count, and pianoDiagramFrame turns that width into a rectangle for
 * one index. Both count 1.05 of a keyboard's height for each diagram, so the height limit and the
 * spacing must change together.
 */
#include "ui/chords/piano_strip_layout.h"

#include <algorithm>
#include <cmath>

namespace ui::chords {

double pianoDiagramSize(const StripScreen& screen, int count) {
    const double W = screen.width;
    // With a height of 800 and 4 diagrams this gives 3040 / 9.2, a width of about 330.
    const double stacked = 0.95 * 4 * screen.height / (2.3 * count);
    double size = 0.95 * W;
    if (screen.phone) {
        if ((screen.landscape && count >= 2) || count >= 4)
            size = stacked;
    } else if (count >= 3) {
        size = stacked;
    } else if (count == 2) {
        size = 0.85 * W;
    }
    if (screen.controlsVisible)
        size *= 0.8;
    if (!screen.phone) {
        // The keyboards stand one above the other, each a quarter of its width high.
        size = std::min(size, desktopStripHeightLimit(screen) * 4 / (1.05 * std::max(count, 1)));
    }
    return size;
}

QRect pianoDiagramFrame(const StripScreen& screen, double size, int index, int count) {
    const double step = 1.05 * size / 4;
    const double x = screen.width / 2 - size / 2;
    double y = 0;
    if (screen.atBottom) {
        // Counts steps up from the bottom edge: height 800, size 400 and two diagrams give a step
        // of 105 and tops at 590 and 695.
        y = std::floor(screen.height - step * (count - index));
        if (screen.controlsVisible)
            y -= 110;
    } else {
        y = std::floor(step * index) + 20;
        if (screen.controlsVisible)
            y += 10;
        else if (!screen.phone)
            y += 30;
    }
    return {static_cast<int>(x), static_cast<int>(y), evenFloor(size), evenFloor(size / 4)};
}

}  // namespace ui::chords
