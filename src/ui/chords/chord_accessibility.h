#pragma once

namespace ui::chords {

// Gives our views the roles a screen reader expects: a diagram or card is a button
// (pressing it opens the detail layer where the strip offers one), the carousel a list.
// Idempotent; main thread.
void installChordAccessibility();

}  // namespace ui::chords
