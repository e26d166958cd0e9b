#!/usr/bin/env python3
"""The keys of an open tray page are the page's own, through the screen.

A song chosen with a click in the Songs list, a tray page opened from the control bar,
then real keys: every page (Tempo, Times, Key, Count-in, Mixer, Practice, Chord
diagrams, Style) with pedal input off, or on (the first-launch pedals: PgUp "BACK",
PgDown "__STOP__", Left "NEXT", Right "__PLAY__"), as the third argument says.

  - Pedal input off: no key of the page turns the song or closes the tray. On the
    tempo, repeats and key pages Right and Up step the value up, Left and Down down (as
    the control bar shows it), and Page Up and Page Down do nothing. On the other pages the keys do nothing while
    the tray has the keyboard; once a control of the page has it (a click), the arrows
    are the control's: a slider steps, a segmented control moves its choice.
  - Pedal input on: Up and Down are still the page's; each pedal's key runs its command
    with the page open: Left shows the next song, PgUp the one before, PgDown stops
    the band and Right plays it.
  - Space plays and pauses (the control bar's Play) on every page, pedal input off and on.

Each key's effect is waited for, and a key that should do nothing is followed by one
that does something on the page (so a key that took the tray away shows). The band
plays on a private sound server (sound_server.py).

usage: tray_keys_screen.py ZORVI-PRO ZORVI off|on [K/N]
  off|on: pedal input off or on; K/N: the K-th of N shares of the pages (every Nth page
  from the K-th, K from 1), so the table runs as several tests side by side.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Bossa Practice"
NEXT_SONG = "Breaks and N.C."
TRAY = "Player settings"

# The page, the control-bar button that opens it (a prefix or suffix of its name), the
# control that shows once it is open, and the control a click gives the keyboard to
# (none: the page steps a value itself).
PAGES = [
    ("the tempo page", "Tempo. ", ("slider", "Tempo"), None),
    ("the repeats page", " Times", ("slider", "Times"), None),
    ("the key page", "Key. ", ("slider", "Key"), None),
    ("the count-in page", "Tempo. ", ("check box", "Auto"), ("check box", "1")),
    ("the mixer", "Mixer", ("slider", "Bass Volume"), ("slider", "Bass Volume")),
    ("the practice page", "Practice", ("slider", "Practice Tempo"),
     ("slider", "Practice Tempo")),
    ("the chord page", "Chord diagrams", ("check box", "Off"), ("check box", "Guitar chords")),
    ("the style page", "Style. ", ("panel", TRAY), None),
]
STEPPERS = ("the tempo page", "the repeats page", "the key page")
STEPS = {"Right": 1, "Up": 1, "Left": -1, "Down": -1, "Prior": 0, "Next": 0}


def main():
    share = re.fullmatch(r"(\d+)/(\d+)", sys.argv[4]) if len(sys.argv) == 5 else None
    if len(sys.argv) not in (4, 5) or sys.argv[3] not in ("off", "on") or (
            len(sys.argv) == 5 and not (share and 1 <= int(share[1]) <= int(share[2]))):
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    pages = PAGES[int(share[1]) - 1::int(share[2])] if share else PAGES
    pedals = {"on": sys.argv[3] == "on"}
    failures = []

    def prepare(home):
        if pedals["on"]:
            sh.zorvi(cli, home, "defaults", "set", "AirTurnEnabled", "true")

    with sound_server.NullSound() as sound, \
            sh.Screen(program, cli=cli, env=sound.env, size=(1100, 760), prepare=prepare) as s:
        s.get_started()
        bar = {"player": s.player()}

        def bar_button(part):
            return s.wait(f"the bar's {part!r} button",
                          lambda: [b for b in s.find("push button", under=bar["player"])
                                   if b.name.startswith(part) or b.name.endswith(part)])[0]

        def tray_open():
            return bool(s.find("panel", TRAY))

        def one_song(title=SONG):
            """The song on screen, no other sliding in (a page and its chart are each
            named Chart)."""
            return s.shown_song() == title and len(
                s.find("filler", "Chart", under=s.wait_showing("filler", "Song"))) <= 2

        def band():
            """"playing" while the player's clock shows, else "stopped" or "paused"."""
            shown = [label for label in s.find("label", under=bar["player"])
                     if re.fullmatch(r"\d\d:\d\d", label.name or "")]
            return "playing" if shown else "not playing"

        def state():
            return (f"the screen shows {s.shown_song()!r}, the tray is "
                    f"{'open' if tray_open() else 'closed'}, the band is {band()}")

        def where(page):
            return f"{page}, pedal input {'on' if pedals['on'] else 'off'}"

        def expect(page, what, probe, seconds=10):
            try:
                s.wait(what, probe, seconds)
                return True
            except AssertionError:
                failures.append(f"{where(page)}: {what} did not come; {state()}")
                print("FAIL", failures[-1], flush=True)
                return False

        def close_tray():
            if tray_open():
                s.key("Escape")
                s.wait("Escape to close the tray", lambda: not tray_open(), 15)

        def show_song():
            close_tray()
            if band() == "playing":
                s.click(s.find("push button", "Stop", under=bar["player"])[0])
                s.wait("the band to stop", lambda: band() != "playing", 15)
            if s.shown_song() != SONG:
                s.click(s.wait_showing("table cell", SONG))
                s.wait(f"{SONG} on the song screen", one_song)

        def open_page(page, button, shown):
            close_tray()
            s.click(bar_button(button))
            if page == "the count-in page":
                s.click(s.wait_still(s.wait_showing("push button", "Count-in")))
            # Once it stands still the tray has the keyboard.
            s.wait_still(s.wait_showing(*shown))

        def value_of(page):
            name = bar_button({"the tempo page": "Tempo. ", "the repeats page": " Times",
                               "the key page": "Key. "}[page]).name
            if page == "the tempo page":
                return int(name.split()[-1])
            if page == "the repeats page":
                return int(name.split()[0])
            return name

        def page_value(page, control):
            """What the page's keys move: the page's value, or the focused control's."""
            if control is None:
                return value_of(page)
            role, name = control
            found = s.find(role, name)
            if not found:
                return None
            if role == "slider":
                return round(found[0].queryValue().currentValue, 3)
            # A segmented control: the choice it shows.
            return tuple(c.name for c in s.find("check box")
                         if c.getState().contains(s.pyatspi.STATE_CHECKED))

        def step_keys(page, control, keys):
            """Each arrow steps (up or on, down or back) what the page's keys move; Page Up
            and Page Down do nothing, which the arrow after each shows. Returns whether
            every key did as it should."""
            seen = {0: page_value(page, control)}
            offset = 0
            for key in keys:
                before = page_value(page, control)
                s.key(key)
                if STEPS[key] == 0:
                    continue
                offset += STEPS[key]
                if control is not None and control[0] == "slider":
                    # A slider steps up, and down by half a step: its value moves so.
                    up = STEPS[key] > 0
                    probe = lambda: page_value(page, control) is not None and (  # noqa: E731
                        page_value(page, control) > before if up
                        else page_value(page, control) < before)
                    what = f"{key} to move the slider {'up' if up else 'down'} from {before}"
                elif offset in seen:
                    want = seen[offset]
                    probe = lambda: page_value(page, control) == want  # noqa: E731
                    what = f"{key} to step back to {want!r}"
                else:
                    probe = lambda: page_value(page, control) not in (before, None)  # noqa
                    what = f"{key} to step from {before!r}"
                if not expect(page, what, lambda: probe() and one_song() and tray_open()):
                    return False
                seen.setdefault(offset, page_value(page, control))
                if isinstance(seen[0], int) and seen[offset] != seen[0] + offset:
                    failures.append(f"{where(page)}: {key} stepped to {seen[offset]}, not "
                                    f"{seen[0] + offset}")
                    return False
            return True

        def page_keys(page, button, shown, control):
            show_song()
            open_page(page, button, shown)
            if page not in STEPPERS:
                # The tray has the keyboard: the keys do nothing on this page; the
                # control still there for a click (or, on a page without one, Escape
                # closing the tray) shows they left it open.
                s.key(*(["Up", "Down"] if pedals["on"] else
                        ["Right", "Left", "Up", "Down", "Prior", "Next"]))
                if control is None:
                    close_tray()
                else:
                    try:
                        node = s.wait_still(s.wait_showing(*control, 10))
                    except AssertionError:
                        failures.append(f"{where(page)}: the keys with the tray's keyboard "
                                        f"took the page away; {state()}")
                        return
                if not one_song():
                    failures.append(f"{where(page)}: the keys with the tray's keyboard turned "
                                    f"the song; {state()}")
                    return
                if control is None:
                    if pedals["on"]:
                        pedal_turns(page, button, shown)
                    return
                s.click(node)
                if control[0] == "check box" and not expect(
                        page, f"the click to choose {control[1]!r}",
                        lambda: control[1] in (page_value(page, control) or ())):
                    return
            if pedals["on"]:
                # A segmented control's row has no use for Up and Down (tried above with
                # the tray's keyboard); Left and Right are the pedals'.
                keys = [] if control is not None and control[0] == "check box" else ["Up", "Down"]
            elif control is not None and control[0] == "check box":
                # The choice moves on and back.
                keys = ["Right", "Prior", "Left", "Next", "Right", "Left"]
            else:
                keys = ["Right", "Prior", "Up", "Next", "Left", "Down", "Up"]
            if not step_keys(page, control, keys):
                return
            if control is not None and control[0] == "check box":
                s.click(s.wait_showing(*control))  # as the page was
            # Escape closes the page and leaves the song.
            close_tray()
            if not one_song():
                failures.append(f"{where(page)}: the page's keys turned the song; {state()}")
                return
            if pedals["on"]:
                pedal_turns(page, button, shown)

        def pedal_turns(page, button, shown):
            open_page(page, button, shown)
            s.key("Left")
            if expect(page, f"Left (NEXT) to show {NEXT_SONG!r}", lambda: one_song(NEXT_SONG)):
                open_page(page, button, shown)
                s.key("Prior")
                expect(page, f"PgUp (BACK) to show {SONG!r} again", one_song)

        def band_keys(page, button, shown):
            """The band playing: Space pauses and plays again with the page open; with
            pedal input on, PgDown stops it and Right plays it."""
            for key, command, now in (("space", "Space", "not playing"),
                                      ("space", "Space", "playing"),
                                      ("Next", "PgDown (STOP)", "not playing"),
                                      ("Right", "Right (PLAY)", "playing")):
                if key != "space" and not pedals["on"]:
                    break
                open_page(page, button, shown)
                s.key(key)
                if not expect(page, f"{command} to leave the band {now}",
                              lambda: band() == now, 60):
                    if band() != "playing":
                        s.click(s.find("push button", "Play", under=bar["player"])[0])
                        s.wait("the band to play", lambda: band() == "playing", 60)
                    return

        for page, button, shown, control in pages:
            page_keys(page, button, shown, control)
        show_song()
        s.click(s.find("push button", "Play", under=bar["player"])[0])
        s.wait("the band to play", lambda: band() == "playing", 60)
        for page, button, shown, _ in pages:
            band_keys(page, button, shown)
        show_song()
    return sh.report(failures, f"the keys of {len(pages)} tray pages are their own; "
                               "the pedals keep theirs")


if __name__ == "__main__":
    sh.run(main)
