#!/usr/bin/env python3
"""A signal to end (the session's SIGTERM, a terminal's Ctrl-C) waits for nobody, whatever
is open, and loses no edit, through the screen.

The editor with a chord typed (Save on) × SIGTERM and SIGINT × a library that can be
written and one that can only be read (its Documents folder made read-only as
read_only_library_screen.py does): the program ends by itself within 2 s with status 0,
and the next start (on a writable folder again) offers the edit back in an alert: Open in
Editor shows it with Save on, and its Save stores the typed chord (read back with
`zorvi show`). Then, each open at the signal with SIGTERM: the editor's own "unsaved
changes" sheet (its edit kept likewise), the song info sheet over the editor, the custom
style screen in it, the new playlist's name screen, a row's menu, and the share dialog's
Save As file dialog: each ends within 2 s with status 0.

usage: signal_unsaved_screen.py ZORVI-PRO ZORVI
"""
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from read_only_library_screen import Folder  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

SONG = "Bossa Practice"
KEPT = "Unsaved Changes Kept"
# The bound a signal's end must keep (scaled, like every wait, under a slow build).
END_SECONDS = 2.0


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        folder = Folder(os.path.join(s.home, "Documents"))
        try:
            run(s, folder, failures)
        finally:
            folder.release()
    return sh.report(failures, "a signal ends the window at once and keeps the editor's edit")


def run(s, folder, failures):

    def stored_chart():
        return json.loads(s.zorvi("show", SONG)).get("chordProgression", "")

    def open_editor():
        s.open_song(SONG)
        s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
        return s.wait_showing("dialog", "Editor")

    def type_chord(editor, chord):
        field = s.wait("the chord field", lambda: s.find("text", "Chord", under=editor))[0]
        s.click(field)
        s.key("ctrl+a")
        s.type(chord)
        s.key("Tab")
        s.wait_enabled(s.find("push button", "Save", under=editor)[0], "Save to come on")

    def end(how, case, status=0):
        """Sends the signal; False once the program did not end in time as it should."""
        running = s.children[-1]
        sent = time.monotonic()
        running.send_signal(how)
        bound = END_SECONDS * sh.TIME_SCALE
        try:
            code = running.wait(bound)
        except subprocess.TimeoutExpired:
            failures.append(f"{case}: the program still runs {bound:.1f} s after "
                            f"{signal.Signals(how).name}")
            running.kill()
            running.wait()
            return False
        took = time.monotonic() - sent
        if code != status:
            failures.append(f"{case}: the program ended with {code} after "
                            f"{signal.Signals(how).name}, not {status}")
        print(f"{case}: ended with {code} in {took:.2f} s")
        return True

    def start_again(between=None):
        """Starts the program again on the same home, after quitting the running one."""
        if s.alive():
            code = s.quit()
            if code != 0:
                failures.append(f"a quit before the next start ended with {code}")
        else:
            s.children.pop()
        if between:
            between()
        s._launch()

    def offer_back(case, chord):
        """The next start's alert; Open in Editor, then Save: the chord is stored."""
        try:
            alert = s.wait_showing("alert", KEPT, 30)
        except AssertionError:
            failures.append(f"{case}: the next start offers no kept edit")
            return
        s.click(s.find("push button", "Open in Editor", under=alert)[0])
        editor = s.wait_showing("dialog", "Editor")
        save = s.find("push button", "Save", under=editor)[0]
        try:
            s.wait_enabled(save, "Save to be on in the reopened editor")
        except AssertionError:
            failures.append(f"{case}: the reopened editor has Save off")
            return
        s.click(save)
        try:
            s.wait("the kept chord stored", lambda: chord in stored_chart(), 15)
        except AssertionError:
            failures.append(f"{case}: after Save the stored chart is {stored_chart()!r}, "
                            f"without {chord!r}")
        s.click(s.find("push button", "Done", under=editor)[0])
        s.wait_gone("dialog", "Editor")

    # The editor with a typed chord, on either library, by either signal.
    cases = [("writable", signal.SIGTERM, "Db7"), ("writable", signal.SIGINT, "Eb7"),
             ("read-only", signal.SIGTERM, "F#7"), ("read-only", signal.SIGINT, "Ab7")]
    for library, how, chord in cases:
        case = f"the editor with {chord} typed, {library} library, {signal.Signals(how).name}"
        if library == "read-only":
            start_again(folder.read_only)
            read_only = s.wait_showing("alert", "Your Library Can Only Be Read", 60)
            s.click(s.find("push button", "OK", under=read_only)[0])
            s.wait_gone("alert", "Your Library Can Only Be Read")
        editor = open_editor()
        type_chord(editor, chord)
        if not end(how, case):
            return
        start_again(folder.writable if library == "read-only" else None)
        offer_back(case, chord)

    # The editor's own question, open at the signal: the edit is kept too.
    editor = open_editor()
    type_chord(editor, "Gb7")
    s.click(s.find("push button", "Done", under=editor)[0])
    s.wait_showing("menu item", "Don't Save")
    if end(signal.SIGTERM, "the editor's unsaved-changes sheet"):
        start_again()
        offer_back("the editor's unsaved-changes sheet", "Gb7")

    def info():
        editor = open_editor()
        s.click(s.find("push button", "Info", under=editor)[0])
        return s.wait_showing("dialog", "Info")

    def custom_style():
        sheet = info()
        style = s.wait("the style row",
                       lambda: [b for b in s.find("push button", under=sheet)
                                if b.name.startswith("Style")])[0]
        s.click(style)

        def row(name):
            showing = s.pyatspi.STATE_SHOWING
            return sh.find_all(sheet, lambda a: a.name == name and a.getRoleName() != "label"
                               and a.getState().contains(showing))
        s.wheel(s.wait("the styles", lambda: row("Funk"))[0], 20)  # Custom is the last row
        s.click(s.wait("the custom style's row", lambda: row("Custom"))[0])
        s.click(s.wait("the style's field", lambda: s.find("text", under=sheet))[0])
        s.type("Slow Samba")

    def playlist_name():
        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("push button", "Edit"))
        s.click(s.wait_showing("table cell", "New Playlist"))
        s.wait_showing("text", "Playlist")
        s.type("Gig")

    def row_menu():
        s.click(s.wait_showing("page tab", "Songs"))
        s.click(s.wait_showing("table cell", SONG), button=3)
        s.wait_showing("menu item", "More")

    def save_as():
        row_menu()
        s.click(s.wait_showing("menu item", "More"))
        s.click(s.wait_showing("menu item", "Share"))
        s.click(s.wait_showing("push button", "Save As\u2026"))
        s.wait_showing("dialog", lambda name: "Save" in name)

    sheets = [("the song info sheet", info), ("the custom style screen", custom_style),
              ("the new playlist's name", playlist_name), ("a row's menu", row_menu),
              ("the Save As file dialog", save_as)]
    for name, show in sheets:
        start_again()
        # An edit kept by the step before is offered first: not this step's subject.
        kept = s.find("alert", KEPT)
        if kept:
            s.click(s.find("push button", "Discard", under=kept[0])[0])
            s.wait_gone("alert", KEPT)
        show()
        if not end(signal.SIGTERM, name):
            break


if __name__ == "__main__":
    sh.run(main)
