/*
 * Sizes and places the cards of a strip by plain arithmetic on the screen's width, height and
 * flags. A card is a third as high as it is wide, so a size here is a width. The caller works out
 * one size for the whole strip and passes it back for each index; only the two-column grid
 * replaces it with its own.
 */
#include "ui/chords/chord_scale_strip_layout.h"

#include <algorithm>
#include <cmath>

namespace ui::chords {

// Cuts towards zero, then drops an odd unit: 101.9 gives 100.
int evenFloor(double v) {
    const int whole = static_cast<int>(v);
    return whole - whole % 2;
}

double desktopStripHeightLimit(const StripScreen& screen) {
    return std::max(0.0, 0.5 * (screen.height - (screen.controlsVisible ? 110 : 30)));
}

double chordScaleCardSize(const StripScreen& screen, int count) {
    const double W = screen.width;
    const double H = screen.height;
    // The width at which `count` cards together fill about H / 2.3. For a count of 0 it is
    // infinite, but each branch that uses it asks for at least one card.
    const double stacked = (H / 2.3 / count) * 3 * 0.95;
    double size = 0.95 * W;
    if (screen.phone && screen.landscape) {
        if (count >= 1)
            size = stacked;
        if (count >= 3)
            size = 0.475 * W;
    } else if (screen.phone) {
        if (count >= 3)
            size = stacked;
    } else if (count >= 2) {
        size = stacked;
    }
    if (screen.controlsVisible)
        size *= 0.8;
    if (!screen.phone) {
        // A column of cards, each a third of its size high.
        size = std::min(size, desktopStripHeightLimit(screen) * 3 / (1.05 * std::max(count, 1)));
    }
    return size;
}

QRect chordScaleCardFrame(const StripScreen& screen, double size, int index, int count) {
    const double W = screen.width;
    const double H = screen.height;
    double s = size;
    double x = 0;
    double y = 0;
    if (screen.phone && screen.landscape && count >= 3) {
        // Three cards on a width of 800 give 400 / 3 * 3 * 0.8 = 320; five give 240.
        s = (W / 2) / (1 + std::ceil(count / 2.0)) * 3 * 0.8;
        x = index % 2 == 0 ? std::floor(W / 2 - s) : std::floor(W / 2);
        const double rowTop = (index / 2) * (s / 3) * 1.05;
        y = screen.atBottom ? std::floor(H / 2 + rowTop) : std::floor(rowTop);
    } else {
        const double step = (s / 3) * 1.05;
        x = std::floor(W / 2 - s / 2);
        if (screen.atBottom) {
            // Counted up from the bottom edge, so the last card sits one step above it.
            y = std::floor(H - (count - index) * step);
            if (screen.controlsVisible)
                y -= 110;
        } else {
            y = std::floor(index * step) + 20;
            if (screen.controlsVisible || !screen.phone)
                y += 30;
        }
    }
    return {static_cast<int>(x), static_cast<int>(y), evenFloor(s), evenFloor(s / 3)};
}

}  // namespace ui::chords
