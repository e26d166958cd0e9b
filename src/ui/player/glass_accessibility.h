#pragma once

namespace ui::player {

// Makes assistive tools see a GlassSlider as a slider with a value and increase and
// decrease actions (the steps of its keys), a bar button's selected look as its checked
// state, the control bar as a tool bar and the tray as a pane. Idempotent; main thread.
void installGlassAccessibility();

}  // namespace ui::player
