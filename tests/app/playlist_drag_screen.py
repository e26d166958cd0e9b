#!/usr/bin/env python3
"""A row dragged in a playlist's edit mode shows where it will land, through the screen.

A playlist of four songs, Edit, then the first row pressed and dragged with the button
held down to the third row: while it is held a line across the list marks the third
row's lower edge (the row takes the third place), and nothing else of the list
changes. The release moves the song there (read back through `zorvi`). An optional
argument 2 runs it at display scale 2. Skips (77) without Xvfb, the buses or the tools.

usage: playlist_drag_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

PLAYLIST = "Drag Rehearsal"
SONGS = ["Bossa Practice", "Breaks and N.C.", "Cha Cha Practice", "Dorian Vamp"]


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        for title in SONGS:
            sh.zorvi(cli, home, "playlist", "add", PLAYLIST, title)

    with sh.Screen(program, cli=cli, prepare=prepare, scale=scale) as s:
        s.get_started()
        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("table cell", PLAYLIST))
        first = s.wait_showing("table cell", "1. " + SONGS[0])
        s.click(s.wait_showing("push button", "Edit"))
        s.wait_showing("push button", "Done")
        first = s.wait_showing("table cell", "1. " + SONGS[0])
        third = s.wait_showing("table cell", "3. " + SONGS[2])
        table = s.box(first.parent)
        x0, y0, w0, h0 = s.box(first)
        x3, y3, w3, h3 = s.box(third)
        start = (x0 + w0 // 2, y0 + h0 // 2)
        s.press(start)
        held = s.settled(table)
        # Down in steps, as a hand moves, to the middle of the third row.
        for step in range(1, 7):
            s.xdotool("mousemove", "--sync", start[0], start[1] + (y3 + h3 // 2 - start[1]) * step // 6)
        dragging = s.settled(table)
        s.grab(path=os.path.abspath(f"playlist_drag_screen-{scale}x.png"))
        s.release()

        # What changed while the row was held over the third: a band at its lower edge.
        edge = y3 + h3 - table[1]
        rows = sorted({i // table[2] for i in range(0, len(held.rgb) // 3)
                       if held.rgb[3 * i:3 * i + 3] != dragging.rgb[3 * i:3 * i + 3]})
        if not rows:
            failures.append("nothing on screen shows where the dragged row will land")
        else:
            if len(rows) < 2 * scale:
                failures.append(f"the drag changed {len(rows)} pixel row(s) of the list: "
                                "no line marks where the row lands")
            away = [r for r in rows if abs(r - edge) > 4 * scale]
            if away:
                failures.append(f"the drag changed rows {away[0]}..{away[-1]} of the list, "
                                f"away from the landing edge at {edge}")
            wide = sum(1 for x in range(table[2])
                       if dragging.pixel(x, min(rows[len(rows) // 2], table[3] - 1))
                       != held.pixel(x, min(rows[len(rows) // 2], table[3] - 1)))
            if wide < table[2] // 2:
                failures.append(f"the drop marker spans {wide} of the list's {table[2]} pixels")

        order = SONGS[1:3] + SONGS[:1] + SONGS[3:]
        try:
            s.wait("the song to move to the third place",
                   lambda: s.zorvi("list", "--playlist", PLAYLIST).splitlines() == order, 20)
        except AssertionError:
            failures.append("after the drop the playlist reads "
                            f"{s.zorvi('list', '--playlist', PLAYLIST).splitlines()}")
    return sh.report(failures, "a dragged playlist row shows where it lands")


if __name__ == "__main__":
    sh.run(main)
