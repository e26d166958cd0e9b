#pragma once

#include <QPointer>
#include <QWidget>

namespace ui::platform {

// Where the keyboard goes back to when a menu, sheet or alert closes: the control that
// had it when the menu opened, or, when that control is gone or hidden, the page or
// window the menu opened from. Without a window manager nobody gives the keyboard back
// to the window when a window over it closes, and Qt hands the focus of a control that
// hides to the next one in the tab chain (the lists' tab bar, far from the page).
class KeyboardReturn {
public:
    KeyboardReturn() = default;

    // What has the keyboard now (a control of a window that is closing counts as the
    // control that window gives it back to); `opener` is what the menu opened from.
    static KeyboardReturn capture(const QWidget* opener);

    // The control that had the keyboard, if it is still shown and enabled; else the
    // opener (the page or window) if shown; else null.
    QWidget* target() const;

    // Gives the keyboard back at once: the target's window is activated (nobody else
    // does without a window manager), and the keyboard goes to the target unless a
    // choice put it somewhere in that window on purpose: only a keyboard that is lost
    // (nowhere, on a hidden control, in `inside`, or passed on by Qt from the control
    // left as it hid) comes back. Nothing while another window of the program has it,
    // or another modal window or popup menu holds it (that one gives it back as it
    // closes). `activate`: the program had the keyboard as the menu closed; one closed
    // while the user is in another program's window activates nothing.
    void giveBack(const QWidget* closing = nullptr, const QWidget* inside = nullptr,
                  bool activate = true) const;
    // As giveBack, on the next turn of the event loop: after Qt has handled the
    // close of `closing` (the activation it hands on, the popup's focus).
    void giveBackSoon(const QWidget* closing, bool activate) const;

private:
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_opener;
    bool m_hadControl = false;
};

// Watches a menu, sheet or alert (a window: a dialog, a popup): what has the keyboard
// as it shows gets it back as it hides (see KeyboardReturn). `opener` is the widget it
// opens from (its anchor or parent); null for the popup's parent. The watch lives as
// long as the popup. Each showing is watched anew.
void returnKeyboardOnClose(QWidget& popup, const QWidget* opener = nullptr);

}  // namespace ui::platform
