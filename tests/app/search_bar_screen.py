#!/usr/bin/env python3
"""The title list's Sort and "+" buttons while the search field has the keyboard.

They are disabled while a search is being typed (even with an empty field), and must
look it: through the screen, each icon must keep less than half of its contrast to the
bar. Escape gives the buttons back, looking as before, and Sort then opens its sheet.
Skips (77) without Xvfb, the buses or the tools.

usage: search_bar_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def contrast(picture):
    """The largest difference of a pixel from the corner's colour (the bar behind)."""
    bar = picture.pixel(1, 1)
    return max(sum(abs(a - b) for a, b in zip(picture.pixel(x, y), bar))
               for y in range(picture.height) for x in range(picture.width))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        enabled = s.pyatspi.STATE_SENSITIVE
        buttons = [s.wait_showing("push button", name) for name in ("Sort", "New Song")]
        s.move(s.wait_showing("table cell", "Bossa Practice"))  # no hover on the bar
        s.settled()
        before = [s.grab(s.box(b)) for b in buttons]

        s.click(s.wait_showing("text", "Search"))
        s.wait("the bar buttons to be disabled",
               lambda: not any(b.getState().contains(enabled) for b in buttons), 10)
        # The field's cursor blinks now, so the whole screen never stays still for long:
        # only the buttons measured must have settled.
        for button in buttons:
            s.settled(s.box(button))
        for button, shown in zip(buttons, before):
            dimmed = s.grab(s.box(button))
            if contrast(dimmed) * 2 > contrast(shown):
                failures.append(f"{button.name}: looks enabled while disabled (contrast "
                                f"{contrast(dimmed)} against {contrast(shown)} when enabled)")

        s.key("Escape")
        s.wait("the bar buttons to come back",
               lambda: all(b.getState().contains(enabled) for b in buttons), 10)
        s.move(s.wait_showing("table cell", "Bossa Practice"))
        s.settled()
        for button, shown in zip(buttons, before):
            if s.grab(s.box(button)) != shown:
                failures.append(f"{button.name}: enabled again, it does not look as before")
        s.click(buttons[0])
        s.key("Down", "Down", "Return")
        try:
            s.wait_showing("label", "Composers", 15)
        except AssertionError as error:
            failures.append(f"Sort after the search: {error}")
    return sh.report(failures, "the bar buttons look as they work")


if __name__ == "__main__":
    sh.run(main)
