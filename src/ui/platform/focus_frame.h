#pragma once

namespace ui::platform {

// Whether a control that has the keyboard focus draws its focus frame: after a key
// (Tab, the arrows) the frame shows where the keys go; after a pointer press it does
// not, as a click has no need of it. The first call watches the application's input;
// the focused widget is repainted when the answer changes. Main thread.
bool showsKeyboardFocus();

// Whether the control that has the keyboard focus got it with the keys (Tab or
// Shift+Tab pressed), not with a click, from the program or passed on from a control
// that hid, and no mouse press came since. Main thread.
bool focusCameByKeys();

}  // namespace ui::platform
