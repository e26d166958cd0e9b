#!/usr/bin/env python3
"""A bar held on the chart is the bar under the pointer at the press, through the screen,
at a screen scale of 1 or 2.

"Rhythm Changes in Bb" (seven rows) in a window of 1280 by 720, the band on a private
sound server (sound_server.py), count-in off. For each diagram strip (guitar, ukulele,
piano) and without one, and for every row of the chart: a real hold (the button kept
down 1.2 s) on a bar of the row with the band stopped, then a click on its play sign,
which starts the band there (the chart turns its page for the lower rows), then a hold on
another bar of the playing row while the band plays. A press while the band plays clears
the strip and the stop at the hold takes its room away: the chart is laid out again and
can scroll under the pointer held still. Each time the yellow box must stand on the bar
that was under the pointer at the press (read as a row and a column of the chart from a
grab of the screen before the press and one after the hold), with the play sign in it,
and the band must start on the bar the box is on. Grabs of a failure are saved as
held-bar-rows-SCALEx-N.png beside the test's output.
Regression: a hold while the band played beside a strip selected the bar one row below.

usage: held_bar_rows_screen.py ZORVI-PRO ZORVI [SCALE [STRIP...]]
(STRIP: "Guitar chords", "Ukulele", "Piano chords" or "Off"; all four by default)
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Rhythm Changes in Bb"
# The bars of each row: four, the last row's two (the sections run on along the rows).
BARS = [4, 4, 4, 4, 4, 4, 2]
SIGN = "Play from This Bar"
# The strips as the tray's chord page names its segments; "Off": none.
STRIPS = ["Guitar chords", "Ukulele", "Piano chords", "Off"]
# The chart's grid, in its own units (its width is 320 of them): where a row's first bar
# is boxed from, a bar's width (four cells), row 1's bar lines' top, the row pitch and
# the bar lines' height (a box's height).
FIRST_CELL, BAR_WIDTH = 11, 4 * 19
FIRST_ROW, PITCH, BAR_LINE = 38, 48.3, 33
HOLD_S = 0.8  # the hold selects after 0.4 s


class Layout:
    """The chart's layout as the chart view's box on the screen and its units across and
    down (v, the squeeze, as a whole yellow box shows it: a bar's height)."""

    def __init__(self, view, v):
        self.view, self.u, self.v = view, view[2] / 320, v

    def bar(self, box):
        """(row, column) of a yellow box (left, top, ...) on the screen."""
        left, top = box[0] - self.view[0], box[1] - self.view[1]
        return (round((top / self.v - FIRST_ROW) / PITCH),
                round((left / self.u - FIRST_CELL) / BAR_WIDTH))

    def point(self, row, column):
        """The middle of a bar on the screen."""
        return (int(self.view[0] + (FIRST_CELL + BAR_WIDTH * (column + 0.5)) * self.u),
                int(self.view[1] + (FIRST_ROW + PITCH * row + BAR_LINE / 2) * self.v))


def main():
    if len(sys.argv) < 3 or any(a not in STRIPS for a in sys.argv[4:]):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    strips = sys.argv[4:] or STRIPS
    failures = []

    def prepare(home):
        sh.zorvi(sys.argv[2], home, "defaults", "set", "COUNT_IN_BARS", "3")  # off

    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, scale=scale,
                      prepare=prepare) as s:
        s.get_started()
        s.open_song(SONG)
        song = s.wait_showing("filler", "Song")
        chart = s.song_chart()
        pane = s.find("filler", "Chart", under=song)[0]
        play = s.find("push button", "Play", under=s.player())[0]
        for w in s._windows():
            s.xdotool("windowmove", w, 0, 0)
            s.xdotool("windowsize", w, 1280 * scale, 720 * scale)
        s.wait("the window's new size", lambda: s.box(chart)[2] < 1280 * scale, 10)
        shots = [0]
        started = time.monotonic()
        # The squeeze of each layout the chart is drawn in (a width and a pane's height),
        # once measured on a whole box: a box cut by the chart's edge is read with it.
        squeeze = {}

        def layout_now():
            view = s.box(chart)
            key = (view[2], s.box(pane)[3])
            return Layout(view, squeeze.get(key, 40 / (FIRST_ROW + BAR_LINE / 2) * view[2] / 320)), key


        def shown():
            """What shows of the chart beside the strip's diagrams (those that show)."""
            x, y, w, h = s.box(pane)
            top, bottom = y, y + h
            for i in range(song.childCount):
                d = song.getChildAtIndex(i)
                if d is None or d.getRoleName() != "push button":
                    continue
                e = d.queryComponent().getExtents(s.pyatspi.DESKTOP_COORDS)
                first, last = e.y * scale, (e.y + e.height) * scale
                if e.height <= 0 or last <= top or first >= bottom:
                    continue
                # A strip at the chart's top leaves what is under it, one at its bottom
                # what is over it.
                if first - y < y + h - last:
                    top = max(top, last)
                else:
                    bottom = min(bottom, first)
            return x, top, w, max(0, bottom - top)

        def look():
            """(the layout, the yellow box on the screen or None, the grab) from one
            grab; the view is asked before and after it (a chart that moved meanwhile
            is grabbed again)."""
            def steady():
                layout, key = layout_now()
                area = shown()
                picture = s.grab(area)
                if s.box(chart) != layout.view:
                    return None
                found = sh.highlight_box(picture)
                if found is None:
                    return layout, None, picture
                x, y = picture.origin
                box = [found[0] + x, found[1] + y, found[2] + x, found[3] + y]
                cut_top = found[1] <= 2 * scale
                cut_bottom = found[3] >= picture.height - 3 * scale
                if not cut_top and not cut_bottom:
                    squeeze.setdefault(key, (box[3] - box[1] + 2) / BAR_LINE)
                layout = Layout(layout.view, squeeze.get(key, layout.v))
                # A box cut by what shows of the chart (a strip, the pane's edge) is
                # read from its other edge.
                if cut_top and not cut_bottom:
                    box[1] = box[3] + 2 - round(BAR_LINE * layout.v)
                elif cut_bottom and not cut_top:
                    box[3] = box[1] - 2 + round(BAR_LINE * layout.v)
                return layout, tuple(box), picture
            return s.wait("a grab of the chart at rest", steady, 10)

        def fail(case, message, picture):
            shots[0] += 1
            path = f"held-bar-rows-{scale}x-{shots[0]}.png"
            picture.save(path)
            failures.append(f"{case}: {message}; see {path}")
            print("FAIL", failures[-1], flush=True)

        def sign():
            found = s.find("push button", SIGN, under=chart)
            return found[0] if found else None

        def hold(case, aim):
            """Holds the bar that `aim()` gives, (row, column) and the layout it is found
            in (asked again while the chart moved since); the yellow box the hold leaves
            must stand on that bar with the sign in it. The sign, or None."""
            target, layout = aim()
            for _ in range(12):
                view = s.box(chart)
                if view != layout.view:
                    target, layout = aim()
                    continue
                point = layout.point(*target)
                x, y, w, h = shown()
                if y + 8 * scale < point[1] < y + h - 8 * scale:
                    break
                # Stopped, the chart is scrolled to the bar as a user scrolls it.
                s.wheel((x + w // 2, y + h // 2), 3 if point[1] > y + h // 2 else -3)
                s.settled(shown())
                layout = layout_now()[0]
            else:
                failures.append(f"{case}: the bar {target} is out of sight at {point}")
                return None
            s.press(point)
            time.sleep(HOLD_S)
            s.release()
            try:
                shown_sign = s.wait("the play sign", sign, 10)
            except AssertionError:
                fail(case, f"the hold at {point} shows no play sign", s.grab())
                return None
            s.settled(shown())
            held, box, picture = look()
            if box is None:
                fail(case, "the hold draws no yellow box", picture)
                return None
            sx, sy, sw, sh_ = s.box(shown_sign)
            if held.bar(box) != target:
                fail(case, f"the hold at {point} on {target} selects {held.bar(box)}", picture)
            elif not (box[0] <= sx + sw // 2 <= box[2] and box[1] <= sy + sh_ // 2 <= box[3]):
                fail(case, f"the play sign at {sx},{sy} is not in the box {box}", picture)
            return shown_sign

        def play_from(case, bar):
            """A click on Play, which plays from the selection while one shows (as its
            sign does, which a strip's diagram may cover): the band starts on `bar`."""
            s.click(play)
            s.wait("the sign to go", lambda: not sign(), 10)  # the box goes with it

            def lit():
                layout, box, picture = look()
                return box and (layout, box, picture)
            layout, box, picture = s.wait("the playing bar", lit, 20)
            # The first grab that shows the band may come a bar late (a bar lasts a
            # second at this tempo).
            row, column = bar
            after = (row, column + 1) if column + 1 < BARS[row] else (row + 1, 0)
            if layout.bar(box) not in (bar, after):
                fail(case, f"the band starts on {layout.bar(box)}, not on the held {bar}",
                     picture)

        def playing_ahead():
            """Another bar of the row that plays, ahead of the band where there is one,
            in the layout the chart shows now."""
            def lit():
                layout, box, _ = look()
                return box and (layout, layout.bar(box))
            layout, (row, column) = s.wait("the playing bar", lit, 10)
            row = min(max(row, 0), len(BARS) - 1)
            last = BARS[row] - 1
            return (row, last if column < last else 0), layout

        def choose_strip(name):
            """A strip (or none) from the tray's chord page, as a user chooses it."""
            s.click(s.wait_showing("push button", "Chord diagrams"))
            box = s.wait_still(s.wait_showing("check box", name))
            s.click(box)
            s.wait(f"{name} chosen", lambda: box.getState().contains(s.pyatspi.STATE_CHECKED))
            s.click(s.wait_showing("push button", "Chord diagrams"))
            s.wait_gone("check box", name)

        def dismiss():
            """A click on the chart takes the selection away (and the held bar's
            diagrams with it)."""
            x, y, w, h = shown()
            s.click((x + w // 2, y + h - 10 * scale))
            s.wait("the sign to go", lambda: not sign(), 10)

        # Row 1's first bar is held first in a layout not measured yet, at 40 units
        # down (layout_now): its bar lines' top lies above and their foot below that at
        # any squeeze the chart is drawn with.
        for strip in strips:
            choose_strip(strip)
            name = "no strip" if strip == "Off" else strip
            for row, bars in enumerate(BARS):
                column = row % bars
                case = f"{scale}x, {name}, row {row + 1}"
                print(f"{time.monotonic() - started:.1f} s: {case}", flush=True)
                if sign():
                    dismiss()
                shown_sign = hold(f"{case}, the band stopped",
                                  lambda: ((row, column), layout_now()[0]))
                if shown_sign is None:
                    return sh.report(failures)
                play_from(f"{case}, the band started there", (row, column))
                if hold(f"{case}, the band playing", playing_ahead) is None:
                    return sh.report(failures)
                if len(failures) > 6:
                    return sh.report(failures)
    return sh.report(failures, f"every held bar was the one pressed on, at {scale}x")


if __name__ == "__main__":
    sh.run(main)
