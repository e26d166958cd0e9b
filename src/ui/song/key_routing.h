#pragma once

#include <QKeyCombination>

class QWidget;

namespace ui::song {

// Who takes a key pressed in the song screen's window. One rule for every way a key
// comes (the screen's shortcuts, the window's key presses, the keys no control took):
//   - a blocking overlay, a modal screen or a menu holds the window: nobody here;
//   - a text field's typing and caret keys are the field's;
//   - a pedal's key with a command runs it while pedal input is on;
//   - a control with a use of its own for the key keeps it (an open tray page, a
//     button reached with Tab for Space);
//   - else the window's: the song screen pages, Space plays.
enum class KeyTaker { Nobody, FocusedControl, Pedal, Window };

// What the control with the keyboard does with a key (modifiers Ctrl, Alt and Meta
// make no key any control's own).
enum class KeyUse {
    None,    // nothing: the key is free for the pedals and the window
    Typing,  // a text field's typing and caret keys; no pedal takes them
    Own,     // the control's own (a tray page's keys), above the window's but not a pedal's
};

// A one-line field has use for the arrows (and Home, End) only while it holds text, and
// none for Page Up and Page Down; every other text entry keeps every key. An open tray
// page keeps every key but Space; a button reached with Tab and a combo box keep Space.
KeyUse useOfKey(const QWidget& focused, QKeyCombination key);

// The rule above; `pedalCommand`: pedal input is on and the key is a pedal's that has
// a command.
KeyTaker keyTaker(const QWidget* focused, QKeyCombination key, bool pedalCommand);

}  // namespace ui::song
