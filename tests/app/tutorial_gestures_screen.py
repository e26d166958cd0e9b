#!/usr/bin/env python3
"""The player tutorials' gestures, done as their pages say, with a real pointer.

Each page's caption, read in More > Tutorials, must name the desktop form of its gesture;
then the test does what it says on the song screen, with the band on a private sound
server (sound_server.py):
- "Hold the mouse button on a bar, then click the play sign": the bar is selected with a
  play sign in it, and a click on the sign starts the band at that bar (its highlight is
  drawn on the held bar first, then on the next);
- "Hold the mouse button on a bar and drag across the bars, then click the loop sign":
  the band plays the bars held, and after the last of them comes the first again;
- "press the tempo ... button and drag up or down": the tempo changes as the pointer goes.
Skips (77) where no sound server can be started.

usage: tutorial_gestures_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_levels  # noqa: E402
import sound_server  # noqa: E402

# What each caption must say for the gesture the test does.
CAPTIONS = {
    ("Player: Advanced", 1): ("Hold the mouse button on a bar", "click the play sign"),
    ("Player: Advanced", 3): ("Hold the mouse button on a bar", "drag across the bars",
                              "loop sign"),
    ("Player", 6): ("press the tempo", "drag up or down"),
}


def highlighted(picture, step=4):
    """The box (x0, y0, x1, y1) of the chart's yellow highlight in the picture, or None
    (sampled every `step` pixels: the highlight fills a bar)."""
    xs, ys = [], []
    rgb, width = picture.rgb, picture.width
    for y in range(0, picture.height, step):
        row = 3 * y * width
        for x in range(0, width, step):
            i = row + 3 * x
            if rgb[i] > 200 and rgb[i + 1] > 200 and rgb[i + 2] < 170:
                xs.append(x)
                ys.append(y)
    if len(xs) < 20:
        return None
    ox, oy = picture.origin
    return (ox + min(xs), oy + min(ys), ox + max(xs), oy + max(ys))


def near(a, b, slack=10):
    return a is not None and b is not None and all(abs(p - q) <= slack for p, q in zip(a, b))


def read_captions(s, failures):
    """Reads the pages of CAPTIONS in More > Tutorials, as a user pages to them (the
    searches stay inside the list and the pager: the whole tree is slow to walk)."""
    s.click(s.wait_showing("page tab", "More"))
    s.click(s.wait_showing("list item", "Tutorials"))
    tutorials = s.wait_showing("push button", "Player: Advanced").parent
    for (tutorial, page), words in CAPTIONS.items():
        s.click(s.wait("the tutorial's row",
                       lambda: s.find("push button", tutorial, under=tutorials))[0])
        pager = s.wait_showing("push button", "Next page").parent
        x, y, w, h = s.box(s.find("push button", "Next page", under=pager)[0])
        for turn in range(page - 1):
            # A pointer already where it is sent would keep xdotool's move waiting.
            s.click((x + w // 2 + (turn % 2) * 4 - 2, y + h // 2))
        s.wait(f"page {page}", lambda: [n for n in s.find("label", under=pager)
                                        if n.name.startswith(f"{page} / ")], 10)
        shown = [n.name for n in s.find("label", under=pager) if len(n.name) > 20]
        if not any(all(w in caption for w in words) for caption in shown):
            failures.append(f"{tutorial} page {page} does not say {words}: {shown}")
        done = s.wait("the Done button", lambda: s.find("push button", "Done", under=pager.parent)
                      or s.find("push button", "Done"))[0]
        s.click(done)
        s.wait("the tutorial to close",
               lambda: not s.find("push button", "Next page", under=pager), 10)
    s.click(s.wait_showing("page tab", "Songs"))


def main():
    failures = []
    with sound_server.NullSound() as sound:
        with sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
            s.get_started()
            read_captions(s, failures)
            chart_node = s.wait_showing("filler", "Chart")
            chart = s.box(chart_node)
            # The first song's chart: four bars a row; the first row's bars at these
            # fractions of the chart's width.
            row = chart[1] + 136 * s.scale
            bar = [chart[0] + int(chart[2] * f) for f in (0.11, 0.37, 0.63, 0.87)]

            # Play from a bar: hold on bar 3, the play sign, a click on it.
            s.move((bar[2], row))
            s.xdotool("mousedown", 1)
            try:
                sign = s.wait_showing("push button", "Play from This Bar", 5)
            finally:
                s.xdotool("mouseup", 1)
            held = highlighted(s.settled(chart))
            sx, sy, sw, sh_ = s.box(sign)
            if not held or not (held[0] <= sx + sw // 2 <= held[2]):
                failures.append(f"the selection {held} is not the held bar (sign at {sx},{sy})")
            s.click(sign)
            s.wait("the band on the device", lambda: sound_levels.loudness(sound, 0.5) > 0.005, 60)
            first = s.wait("the highlight", lambda: highlighted(s.grab(chart)), 10)
            if not near(first, held):
                failures.append(f"the band starts at {first}, not on the held bar {held}")
            nxt = s.wait("the highlight to move on",
                         lambda: (lambda h: h if h and not near(h, first) else None)(
                             highlighted(s.grab(chart))), 15)
            if not nxt or nxt[0] <= first[2] - 10:
                failures.append(f"after the held bar {first} the highlight went to {nxt}")
            s.click(s.wait_showing("push button", "Stop"))
            s.wait("the band to stop", lambda: sound_levels.loudness(sound, 0.5) < 0.0005, 15)
            s.wait("the highlight to go", lambda: not highlighted(s.grab(chart)), 10)

            # A loop: hold on bar 2, drag to bar 4, the loop sign, a click on it.
            s.move((bar[1], row))
            s.xdotool("mousedown", 1)
            try:
                s.wait_showing("push button", "Play from This Bar", 5)
                for x in range(bar[1], bar[3] + 1, 20):
                    s.xdotool("mousemove", "--sync", x, row)
            finally:
                s.xdotool("mouseup", 1)
            loop = s.wait_showing("push button", "Loop These Bars", 5)
            span = highlighted(s.settled(chart))
            if not span or not (span[0] < bar[1] < bar[3] < span[2]):
                failures.append(f"the drag selected {span}, not bars 2 to 4")
            s.click(loop)
            s.wait("the band on the device", lambda: sound_levels.loudness(sound, 0.5) > 0.005, 60)
            seen = []
            end = time.monotonic() + 40
            while time.monotonic() < end:
                h = highlighted(s.grab(chart))
                if h and (not seen or not near(h, seen[-1])):
                    seen.append(h)
                if len(seen) >= 4:
                    break
            starts = [h[0] for h in seen]
            if len(seen) < 4:
                failures.append(f"the loop's highlight went through only {seen}")
            elif span and any(not (span[0] - 10 <= h[0] and h[2] <= span[2] + 10) for h in seen):
                failures.append(f"the band left the loop {span}: {seen}")
            elif not (starts[0] < starts[1] < starts[2] and starts[3] < starts[2]):
                failures.append(f"after the loop's last bar its first did not come: {seen}")
            s.click(s.wait_showing("push button", "Stop"))

            # Fast mode: press the tempo button and drag up.
            tempo = s.wait("the tempo button",
                           lambda: [n for n in s.find("push button")
                                    if n.name.startswith("Tempo. ")])[0]
            before = tempo.name
            s.move(tempo)
            s.xdotool("mousedown", 1)
            try:
                x, y = s._point(tempo)
                for step in range(1, 11):
                    s.xdotool("mousemove", "--sync", x, y - 10 * step * s.scale)
                    time.sleep(0.05)
            finally:
                s.xdotool("mouseup", 1)
            try:
                after = s.wait("the tempo to change", lambda: [
                    n.name for n in s.find("push button")
                    if n.name.startswith("Tempo. ") and n.name != before], 5)[0]
                if int(after.split()[-1]) <= int(before.split()[-1]):
                    failures.append(f"a drag up lowered the tempo: {before} then {after}")
            except AssertionError as error:
                failures.append(f"{error}: a press and drag up on the tempo left {before}")
    return sh.report(failures, "the player tutorials' gestures work as their pages say")


if __name__ == "__main__":
    sh.run(main)
