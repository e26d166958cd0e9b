#!/usr/bin/env python3
"""An idle window stays idle, through the screen: every built-in song shown in turn (the
song screen's paging key, as a page-turner sends it), and once the screen has settled
the program uses no processor time to speak of and the screen does not change for a
second. A chart whose fit and scroll bar triggered each other kept the main thread busy.

usage: idle_chart_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# Processor time allowed in the quiet second: the accessibility bus's own calls and a
# timer or two, not a layout loop (which takes most of a core).
MOST_CPU_SECONDS = 0.05


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        titles = s.zorvi("list").splitlines()
        s.get_started()
        pid = s.children[-1].pid
        s.wait("the first song", lambda: s.shown_song() == titles[0])
        s.keyboard_to_song_screen()
        song = s.wait_showing("filler", "Song")
        for index, title in enumerate(titles):
            if index:
                s.key("Right")
                s.wait(f"the song screen to show {title}", lambda: s.shown_song() == title)
            box = s.box(song)
            settled = s.settled(box, seconds=20, quiet=0.5)
            before = cpu_seconds(pid)
            time.sleep(1.0)
            used = cpu_seconds(pid) - before
            after = s.grab(box)
            found = []
            if used > MOST_CPU_SECONDS * sh.TIME_SCALE:
                found.append(f"{title}: {used:.2f} s of processor time in a quiet second")
            if after != settled:
                found.append(f"{title}: the screen changed a second after it settled "
                             f"({settled.differing(after)} pixels)")
            for failure in found:
                print("found:", failure, flush=True)  # seen even if a later song hangs
            failures += found
    return sh.report(failures, f"all {len(titles)} songs leave the window idle")


if __name__ == "__main__":
    sh.run(main)
