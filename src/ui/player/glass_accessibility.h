#pragma once

namespace ui::player {

// Makes assistive tools see a GlassSlider as a slider with a value and increase and
// decrease actions (the steps of its keys), and a segment of a GlassSegmentedControl as
// a radio button. Idempotent; main thread.
void installGlassAccessibility();

}  // namespace ui::player
