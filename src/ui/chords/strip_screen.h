#pragma once

namespace ui::chords {

// What a live strip's layout depends on: the song screen's view size and state. The
// desktop is a tablet; the phone rules stay so the strips lay out the same on any size.
struct StripScreen {
    double width = 0;
    double height = 0;
    bool phone = false;
    bool landscape = false;
    bool controlsVisible = false;
    bool atBottom = true;
    // How far the song screen's controls cover the view's bottom while they are visible.
    double controlsHeight = 0;
};

// v cut to a whole number and rounded down to an even number.
int evenFloor(double v);

// The most a strip stands high on the desktop: half of what the controls leave of the
// view. Strips are sized by the view's width, and a desktop window may be far wider than
// it is high: they would cover the chart whole.
double desktopStripHeightLimit(const StripScreen& screen);

}  // namespace ui::chords
