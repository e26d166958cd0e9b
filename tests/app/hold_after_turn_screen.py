#!/usr/bin/env python3
"""A bar held after a page turn is selected as on the first page, through the screen.

Each page the song screen makes at a turn carries its chart's selection to the screen:
after a turn by Right, by PageDown, by a drag across the chart and (pedal input on, after
a restart) by a pedal's key, a real hold or right click on a bar of the new song draws
the yellow box over that bar with the play sign in it (a grab of the screen). So does a
song chosen from the list after the turns, and a click on its sign starts the band at
the held bar (the band on a private sound server, its highlight on the held bar).
Regression: only the first page's chart was heard, so after one turn a hold drew
nothing and no bar could be played from or looped until a restart.

usage: hold_after_turn_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_levels  # noqa: E402
import sound_server  # noqa: E402
from tutorial_gestures_screen import highlighted, near  # noqa: E402

SIGN = "Play from This Bar"


def visible_chart(s):
    """The chart's part on the screen above the control bar: the box grabs are read in."""
    x, y, w, _ = s.box(s.song_chart())
    return (x, y, w, s.box(s.player())[1] - y)


def hold(s, point):
    """A real hold: the button kept down on the point until the sign shows (or 20 s: a
    loaded machine can take seconds to draw it)."""
    s.press(point)
    try:
        return s.wait_showing("push button", SIGN, 20)
    finally:
        s.release()


def right_click(s, point):
    s.click(point, button=3)
    return s.wait_showing("push button", SIGN, 20)


def selects(s, how, route, failures):
    """Selects a bar of the shown song with `how` (hold or right_click); the sign, or
    None when the selection did not show (a failure is noted)."""
    s.settled(visible_chart(s))  # the slide to the new page has ended
    point = s.on_chart(s.song_chart(), 60, 40)  # the first row's first bar
    try:
        sign = how(s, point)
    except AssertionError:
        failures.append(f"after {route}, a {how.__name__} on {s.shown_song()!r} shows no "
                        f"play sign")
        return None
    picture = s.settled(visible_chart(s))
    picture.save("hold_after_turn-" + "".join(c for c in route if c.isalnum())[:16] + ".png")
    box = highlighted(picture)
    sx, sy, sw, sh_ = s.box(sign)
    # The box is sampled every few pixels: the held point may lie that far outside it.
    slack = 8 * s.scale
    inside = box and (box[0] - slack <= point[0] <= box[2] + slack
                      and box[1] - slack <= point[1] <= box[3] + slack)
    if not inside or not (box[0] <= sx + sw // 2 <= box[2]):
        failures.append(f"after {route}, the {how.__name__} at {point} draws the box {box} "
                        f"(sign at {sx},{sy})")
    return sign


def dismiss(s):
    """A click on the chart away from the selection takes it away."""
    x, y, w, h = visible_chart(s)
    s.click((x + w // 2, y + h - 30 * s.scale))
    s.wait_gone("push button", SIGN, 10)


def turn(s, route, action, failures):
    before = s.shown_song()
    action()
    try:
        s.wait(f"the next song after {route}",
               lambda: s.shown_song() not in (None, before), 10)
        return True
    except AssertionError:
        failures.append(f"{route} did not turn the page from {before!r}")
        return False


def drag_left(s):
    x, y, w, h = visible_chart(s)
    start = (x + w * 3 // 4, y + h // 2)
    s.press(start)
    for step in range(1, 11):
        s.xdotool("mousemove", start[0] - step * w // 20, start[1])
    s.release()


def main():
    failures = []
    with sound_server.NullSound() as sound:
        with sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
            s.get_started()
            s.wait("the first song", s.shown_song)
            s.keyboard_to_song_screen()
            for route, action, how in [("Right", lambda: s.key("Right"), hold),
                                       ("PageDown", lambda: s.key("Next"), right_click),
                                       ("a drag across the chart", lambda: drag_left(s), hold)]:
                if turn(s, route, action, failures) and selects(s, how, route, failures):
                    dismiss(s)

            # Pedal input on: pedal 3's key (Left) runs "NEXT".
            s.key("ctrl+q")
            s.restart(between=lambda: s.zorvi("defaults", "set", "AirTurnEnabled", "YES"))
            s.wait("the song screen after the restart", s.shown_song)
            s.keyboard_to_song_screen()
            if turn(s, "a pedal's key", lambda: s.key("Left"), failures) and selects(
                    s, right_click, "a pedal's key", failures):
                dismiss(s)

            # A song chosen from the list afterwards: its held bar plays.
            title = next(t for t in ("Bossa Practice", "Breaks and N.C.") if t != s.shown_song())
            s.click(s.wait_showing("table cell", title))
            s.wait(f"{title!r} on the song screen", lambda: s.shown_song() == title)
            sign = selects(s, hold, f"choosing {title!r} from the list", failures)
            if sign:
                held = highlighted(s.grab(visible_chart(s)))
                s.click(sign)
                s.wait("the band on the device",
                       lambda: sound_levels.loudness(sound, 0.5) > 0.005, 60)
                first = s.wait("the highlight", lambda: highlighted(s.grab(visible_chart(s))), 10)
                if not near(first, held):
                    failures.append(f"the band starts at {first}, not on the held bar {held}")
                s.click(s.wait_showing("push button", "Stop"))
    return sh.report(failures, "a bar held after any page turn is selected and plays")


if __name__ == "__main__":
    sh.run(main)
