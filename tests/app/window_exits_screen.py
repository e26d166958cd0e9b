#!/usr/bin/env python3
"""Every way the window ends, idle and loaded, ends it whole and cleanly, through the screen.

Four exits of the same home, one after the other: idle (the library shown, nothing
touched) and loaded (a song on screen, its tray opened and closed, a search ended with
Escape from its results, a playlist and its search, the chord strip on, the band
playing), each ended by Ctrl+Q and by SIGTERM. Each must end the program by itself
(no kill) with status 0, and the program must write no sanitizer report: under the
asan preset every list, tray and screen is destroyed with AddressSanitizer and UBSan
watching (a filter left on a part that dies first, say), and a report names the exit
that wrote it. The band plays on a private sound server (sound_server.py).

usage: window_exits_screen.py ZORVI-PRO ZORVI
"""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

PLAYLIST = "Exit Rehearsal"
SONGS = ["Bossa Practice", "Top to Coda"]
# How long an exit may take before it counts as hung (a sanitizer build checks for leaks
# as it ends: the bound scales).
EXIT_SECONDS = 30


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        for title in SONGS:
            sh.zorvi(cli, home, "playlist", "add", PLAYLIST, title)

    with sound_server.NullSound() as sound, \
            sh.Screen(program, cli=cli, env=sound.env, prepare=prepare) as s:
        s.get_started()

        def load():
            """What a user does before an exit: every list, the tray, a search, a play."""
            s.click(s.wait_showing("page tab", "Songs"))
            s.click(s.wait_showing("table cell", SONGS[0]))
            s.wait("the song on the song screen", lambda: s.shown_song() == SONGS[0])
            tempo = s.tempo_button()
            s.click(tempo)
            s.wait_still(s.wait_showing("slider", "Tempo"))
            s.key("Up", "Escape")
            s.wait_gone("panel", "Player settings")
            s.click(s.wait_showing("text", "Search"))
            s.type("top")
            s.click(s.wait("the result", lambda: s.find("table cell", SONGS[1]))[0])
            s.wait("the result on the song screen", lambda: s.shown_song() == SONGS[1])
            s.key("Escape")
            s.click(s.wait_showing("page tab", "Playlists"))
            s.click(s.wait_showing("table cell", PLAYLIST))
            s.click(s.wait_showing("text", "Search"))
            s.type("bossa")
            s.wait("the playlist's search", lambda: not s.find("table cell", "2. " + SONGS[1]))
            s.key("Escape")
            s.strip_on("Guitar chords")
            s.click(s.find("push button", "Play", under=s.player())[0])
            s.wait("the band to play", lambda: (s.elapsed() or 0) >= 1, 60)

        def end(how, case):
            """Ends the program by `how` ("quit" or "SIGTERM"); False once it failed."""
            running = s.children[-1]
            if how == "quit":
                s.key("ctrl+q")
            else:
                running.send_signal(signal.SIGTERM)
            try:
                code = running.wait(EXIT_SECONDS * sh.TIME_SCALE)
            except subprocess.TimeoutExpired:
                failures.append(f"{case}: the program still runs "
                                f"{EXIT_SECONDS * sh.TIME_SCALE:.0f} s after {how}")
                return False
            if code != 0:
                failures.append(f"{case}: the program ended with {code} after {how}")
            found = s.sanitizer_reports()
            if found:
                failures.append(f"{case}: the sanitizers reported faults at the exit:\n" +
                                found[:4000])
                return False
            return code == 0

        cases = [("idle", "quit"), ("idle", "SIGTERM"), ("loaded", "quit"),
                 ("loaded", "SIGTERM")]
        for number, (what, how) in enumerate(cases):
            case = f"{what}, {how}"
            if what == "loaded":
                load()
            if not end(how, case):
                break
            if number + 1 < len(cases):
                # The harness starts the program again on the same home and display.
                s.restart(status=0)
    return sh.report(failures, "every exit ends the window cleanly")


if __name__ == "__main__":
    sh.run(main)
