#pragma once

namespace ui::player {

// Makes assistive tools see a GlassSlider as a slider with a value and increase and
// decrease actions (the steps of its keys), the control bar as a tool bar and the tray as
// a pane. Idempotent; main thread.
void installGlassAccessibility();

}  // namespace ui::player
