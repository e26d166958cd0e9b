#!/usr/bin/env python3
"""The playing bar stays in sight while the band plays, through the screen, at a screen
scale of 1 or 2.

"Rhythm Changes in Bb" (32 bars, seven rows) is opened at the window's first size and a
real click on Play starts the band on a private sound server (sound_server.py). From the
first highlighted bar to the second chorus's second row, the screen is grabbed over and
over: every grab must show the highlighted bar whole inside the visible chart, with the
row after it in sight too (unless it is the chart's last row), and the highlight must
pass through every row and come back to the first at the chorus's wrap. The window is
then made small, so that the chart scrolls even at its least squeeze, and the same
holds through the rest of the second chorus; then wide and as short as a window may be,
and the same holds into the third. Grabs are saved as follow-SCALEx-N.png
beside the test's output. Skips (77) without Xvfb, the buses, the tools or PulseAudio.

usage: chart_follow_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Rhythm Changes in Bb"
ROWS = 7


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, scale=scale) as s:
        s.get_started()
        s.open_song(SONG)
        s.wait_showing("filler", "Song")
        play = s.play_button()
        s.click(play)

        shots = [0]
        state = {"rows": [], "wraps": 0}
        # The page's chart pane and view, found once: a walk of the tree at every look
        # would make the looks as slow as a loaded machine makes the tree's answers.
        charts = s.song_charts()

        def look(phase, again=True):
            """One grab: the highlight's place against the visible chart. Returns the
            highlight's top in the chart's own points (or None before the first); no
            picture for a grab taken while the chart moved under it (its place then
            read before the move and seen after it). A grab that shows a fault is taken
            again at once, and the fault counts when the second shows it too: a grab can
            meet a repaint half done (the old highlight and the new one, say), which is
            on the screen for no longer than the repaint takes."""
            pane, view = s.box(charts[0]), s.box(charts[-1])
            picture = s.grab(pane)
            if s.box(charts[-1]) != view:
                return None, None
            found = sh.highlight_box(picture)
            if found is None:
                return picture, None
            left, top, right, bottom = found
            height = bottom - top
            chart_top = top + pane[1] - view[1]  # where it stands on the whole chart
            pitch = sh.ROW_PITCH_PER_BAR_LINE * height
            last_row = chart_top + height + pitch > view[3] - 2 * scale
            problem = None
            if top <= 0 or bottom >= picture.height - 1:
                problem = f"the highlight is cut by the chart's edge ({top}..{bottom} of {picture.height})"
            elif not last_row and bottom + pitch > picture.height:
                problem = (f"the row after the playing one is out of sight (highlight "
                           f"{top}..{bottom}, next row to {bottom + pitch:.0f}, pane {picture.height})")
            if problem and again:
                return look(phase, again=False)
            state["pitch_px"] = sh.ROW_PITCH_PER_BAR_LINE * max(height, 10 * scale)
            if problem:
                shots[0] += 1
                path = f"follow-{scale}x-{shots[0]}.png"
                picture.save(path)
                failures.append(f"{phase}: {problem}; see {path}")
            return picture, chart_top

        def watch(phase, until, seconds):
            """Looks until `until(rows seen)` holds; every grab after the first highlight
            must show it. A row counts once two looks in a row read it (a grab taken as
            the chart turned can read the row before the turn against the view after
            it), and the watch goes on through the choruses until `until` holds: a row
            that passed between two slow looks is seen the next time round, whatever the
            machine's load."""
            end = time.monotonic() + seconds * sh.TIME_SCALE
            seen_any = bool(state["rows"])
            read = [None]
            while time.monotonic() < end:
                picture, chart_top = look(phase)
                if picture is None:
                    continue
                if chart_top is None:
                    # Counted when the band plays before and after a second look that
                    # shows none either: a grab can meet the band's last bar going as it
                    # stops, or a repaint half done.
                    if seen_any and s.band_plays(play):
                        again, top_again = look(phase)
                        if again is None or top_again is not None or not s.band_plays(play):
                            continue
                        picture = again
                        shots[0] += 1
                        path = f"follow-{scale}x-{shots[0]}.png"
                        picture.save(path)
                        failures.append(f"{phase}: no highlight in sight while the band plays; "
                                        f"see {path}")
                        if len(failures) > 8:
                            return False
                    continue
                seen_any = True
                # The row, counted from the first seen: the highlight's top over the pitch.
                rows = state["rows"]
                state.setdefault("origin", chart_top)
                row = round((chart_top - state["origin"]) / state["pitch_px"])
                if row != read[0]:
                    read[0] = row
                    continue
                if not rows or row != rows[-1]:
                    if rows and row < rows[-1]:
                        state["wraps"] += 1
                        state["since_wrap"] = 0
                    state["since_wrap"] = state.get("since_wrap", 0) + 1
                    rows.append(row)
                if until(state):
                    return True
            return False

        # The first chorus, through its wrap to the second chorus's second row (and on,
        # should a row have passed unseen, until every row was seen).
        if not watch("first chorus", lambda st: st["wraps"] >= 1 and st["since_wrap"] >= 2
                     and len(set(st["rows"])) >= ROWS, 120):
            failures.append(f"the first chorus did not reach the second one in sight "
                            f"(rows seen at {state['rows']})")
        # The check of a grab without a highlight asks the play button: it must say that
        # the band plays, or that check could never fire.
        if not s.band_plays(play):
            failures.append("the play button does not say that the band plays (not checked)")
        rows_first = len(set(state["rows"]))
        if rows_first < ROWS:
            failures.append(f"the highlight was seen on {rows_first} rows, not all {ROWS}")
        s.grab(path=f"follow-{scale}x-default.png")

        # A small window: the chart is taller than its pane at its least squeeze.
        window = [w for w in s._windows()]
        for w in window:
            s.xdotool("windowsize", w, 760 * scale, 460 * scale)
        time.sleep(1.0)
        pane, view = s.box(charts[0]), s.box(charts[-1])
        if view[3] <= pane[3]:
            failures.append(f"the small window's chart ({view[3]} high) fits its pane ({pane[3]})")

        def through_rows(window_name):
            """Watches the highlight go through all rows but two, from a fresh count."""
            state.clear()
            state.update(rows=[], wraps=0)
            if not watch(f"{window_name} window", lambda st: len(set(st["rows"])) >= ROWS - 2,
                         60):
                failures.append(f"in the {window_name} window the highlight went through only "
                                f"{len(set(state['rows']))} rows")
            s.grab(path=f"follow-{scale}x-{window_name}.png")

        through_rows("small")

        # A wide, short window (the least height, the screen's width): laid out for the
        # pane's whole width, the chart's rows would be taller than half the pane.
        for w in window:
            s.xdotool("windowmove", w, 0, 0)
            s.xdotool("windowsize", w, 1390 * scale, 360 * scale)
        time.sleep(1.0)
        through_rows("wide")
        s.click(s.find("push button", "Stop", under=s.player())[0])
        try:
            s.wait("the play button to say that the band stopped", lambda: not s.band_plays(play),
                   15)
        except AssertionError:
            failures.append("after Stop the play button still says that the band plays")
    return sh.report(failures, f"the playing bar stayed in sight at {scale}x")


if __name__ == "__main__":
    sh.run(main)
