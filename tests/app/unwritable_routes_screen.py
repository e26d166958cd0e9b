#!/usr/bin/env python3
"""Every changing route of the window on a library that cannot be written, through the screen.

Two kinds of library folder are made so while the window runs: a read-only medium (a
read-only bind mount as root; as another user the folder and its files lose their write
bits, so not even the lock file opens for writing) and a folder that refuses new files
while its lock file still opens for writing (`chattr +i` as root, whom `chmod` does not
stop; mode 0555 otherwise). On each, every route of the table is taken with real clicks
and keys: it must raise exactly one alert, whose text names the reason (no "%@" left in
it), and leave on screen only what is stored: the lists, the song screen and the editor
are read back over the accessibility bus, and `zorvi` finds the library as it was before
the row. A setting is stored in its own folder, which can be written: it is kept and
shown, with no alert. The quit then ends with status 1 (changes were refused). Skips (77)
where root can neither bind-mount nor make a folder immutable, or without Xvfb, the
buses or the tools.

usage: unwritable_routes_screen.py ZORVI-PRO ZORVI
"""
import os
import json
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from program_support import legacy_link  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

READ_ONLY = "Your Library Can Only Be Read"
REFUSED = "The change was not kept, because the library can only be read here ("
OPENING = "Opening Songs"
OPENING_TEXT = "The library can only be read here ("
SONG = "Bossa Practice"          # in Gig, on the song screen for most rows
OTHER = "Dorian Vamp"            # in Gig too
TRASHED = "Cha Cha Practice"     # in the trash
SPARE = "Five-Four Vamp"         # the only song of Spare
IMPORTED = "Unwritable Handed Over"
CUSTOM_STYLE = "My Groove"
# The library's entries of the settings file.
LIBRARY_KEYS = ("MAIN_SONG_ARRAY", "TRASHED_SONGS_ARRAY", "PLAYLIST_NAMES", "PLAYLISTS_ARRAY",
                "TRANSPOSED_SONG_TITLES", "TRANSPOSED_SONG_VALUES", "ZVB_PLAYER_PERSISTENCE",
                "CHORD_DIAGRAMS_PERSISTENCE_DICT", "LAST_IMPORTED_SONGS", "LAST_EDITED_SONGS")


class Folder:
    """The Documents folder made unwritable in one of the two ways, and given back."""

    def __init__(self, path, kind):
        self.path, self.kind, self.mounted, self.immutable = path, kind, False, False
        self.as_root = os.geteuid() == 0
        if kind == "read-only medium":
            self.reason = "Read-only file system" if self.as_root else "Permission denied"
        else:
            self.reason = "Operation not permitted" if self.as_root else "Permission denied"

    def unwritable(self):
        if self.kind == "read-only medium" and self.as_root:
            done = subprocess.run(["mount", "--bind", self.path, self.path],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                raise sh.Skip("a bind mount cannot be made here: " + done.stderr.strip())
            self.mounted = True
            subprocess.run(["mount", "-o", "remount,bind,ro", self.path], check=True)
        elif self.kind == "read-only medium":
            for name in [""] + os.listdir(self.path):
                target = os.path.join(self.path, name)
                os.chmod(target, os.stat(target).st_mode & ~0o222)
        elif self.as_root:
            done = subprocess.run(["chattr", "+i", self.path], capture_output=True, text=True)
            if done.returncode != 0:
                raise sh.Skip("a folder cannot be made immutable here: " + done.stderr.strip())
            self.immutable = True
        else:
            os.chmod(self.path, 0o555)

    def release(self):
        if self.mounted:
            subprocess.run(["umount", "-l", self.path], check=False)
            self.mounted = False
        if self.immutable:
            subprocess.run(["chattr", "-i", self.path], check=False)
            self.immutable = False
        if not self.as_root and os.path.isdir(self.path):
            for name in [""] + os.listdir(self.path):
                target = os.path.join(self.path, name)
                os.chmod(target, os.stat(target).st_mode | 0o200)


KINDS = ("read-only medium", "folder that refuses new files")


def main():
    if len(sys.argv) == 4 and sys.argv[3] in KINDS:
        # One kind, in a process of its own: the accessibility library keeps the bus of
        # the first screen it was imported for.
        failures = []
        run_kind(sys.argv[3], failures)
        return sh.report(failures, f"on a {sys.argv[3]} every changing route refuses once, "
                                   "with its reason, and shows what is stored")
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    codes = [subprocess.run([sys.executable, os.path.abspath(__file__), *sys.argv[1:3], kind])
             .returncode for kind in KINDS]
    if all(code == 77 for code in codes):
        return 77
    return 1 if any(code not in (0, 77) for code in codes) else 0


def run_kind(kind, failures):
    program, cli = sys.argv[1], sys.argv[2]

    def prepare(home):
        for args in [("list",), ("playlist", "create", "Gig"), ("playlist", "add", "Gig", SONG),
                     ("playlist", "add", "Gig", OTHER), ("playlist", "create", "Spare"),
                     ("playlist", "add", "Spare", SPARE), ("trash", TRASHED)]:
            sh.zorvi(cli, home, *args)

    folder = None
    # A test stopped from outside (ctest's timeout) still gives the folder back: an
    # immutable folder would outlive the test's home.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    with sh.Screen(program, cli=cli, prepare=prepare) as s:
        try:
            s.get_started()
            folder = Folder(os.path.join(s.home, "Documents"), kind)
            folder.unwritable()
            Rows(s, folder, kind, failures).run()
        finally:
            if folder:
                folder.release()


class Rows:
    def __init__(self, s, folder, kind, failures):
        self.s, self.folder, self.kind, self.failures = s, folder, kind, failures

    def fail(self, row, what):
        self.failures.append(f"{self.kind}, {row}: {what}")
        print("FAILED:", self.failures[-1], flush=True)

    # --- what is stored, and what the screen shows -----------------------------------
    def stored(self):
        s = self.s
        # The songs of the library file, one of them whole, and the library's part of the
        # settings file: the trash, the playlists, the keys, tempos and recent lists.
        state = {"songs": s.zorvi("list"), "song": s.zorvi("show", SONG)}
        stored = json.loads(s.zorvi("defaults", "dump", "--json"))
        for key in LIBRARY_KEYS:
            state[key] = stored.get(key)
        return state

    def alert_once(self, row, title=READ_ONLY, text=REFUSED):
        """The row's one alert: its text names the reason; closed with OK."""
        s = self.s
        try:
            found = s.wait(f"{row}: the alert", lambda: s.find("alert", title), 30)
        except AssertionError:
            others = [(a.name, a.description) for a in s.find("alert")]
            self.fail(row, f"no alert titled {title!r} (alerts: {others})")
            s.grab(path=os.path.abspath(f"unwritable_routes_screen-{len(self.failures)}.png"))
            return False
        time.sleep(0.6)  # a second alert would be up by now
        alerts = s.find("alert")
        if len(alerts) != 1:
            self.fail(row, f"{len(alerts)} alerts: {[(a.name, a.description) for a in alerts]}")
        message = found[0].description
        if not message.startswith(text) or self.folder.reason not in message or "%@" in message:
            self.fail(row, f"the alert reads {message!r}")
        for alert in s.find("alert"):
            buttons = s.find("push button", "OK", under=alert)
            if buttons:
                s.click(buttons[0])
        s.wait(f"{row}: the alerts to close", lambda: not s.find("alert"), 15)
        return True

    def same_as_stored(self, row, before):
        """What is stored after the row: the row's failure when it differs from before."""
        after = self.stored()
        for key, value in before.items():
            if after[key] != value:
                self.fail(row, f"the stored {key} changed: {value!r} -> {after[key]!r}")
        return after

    def song_stays(self, row):
        try:
            self.s.wait("the song screen", lambda: self.s.shown_song() == SONG, 10)
        except AssertionError:
            self.fail(row, f"the song screen shows {self.s.shown_song()!r}, not {SONG!r}")

    def shows(self, role, name):
        """Whether the node shows within a few seconds (the lists redraw after an alert)."""
        try:
            self.s.wait_showing(role, name, 10)
            return True
        except AssertionError:
            return False

    def to_tab(self, name):
        self.s.click(self.s.wait_showing("page tab", name))

    def to_playlists(self):
        s = self.s
        self.to_tab("Playlists")
        for _ in range(3):  # back out of an open list
            back = s.find("push button", "Playlists")
            if not back:
                break
            s.click(back[0])
            time.sleep(0.4)
        s.wait_showing("table cell", "Gig")

    def open_list(self, name):
        self.to_playlists()
        self.s.click(self.s.wait_showing("table cell", name))
        time.sleep(0.8)

    def song_on_screen(self, title=SONG):
        s = self.s
        if s.shown_song() == title:
            return
        self.to_tab("Songs")
        s.open_song(title)
        search = s.find("text", "Search")
        if search:
            s.click(search[0])
            s.key("ctrl+a", "BackSpace", "Escape")

    def editor_menu(self, steps):
        s = self.s
        s.settled()
        s.menu(s.wait_showing("push button", "Editor"), *steps)

    # --- the table --------------------------------------------------------------------
    def run(self):
        rows = [
            ("Trash from a title row", self.trash_from_row),
            ("Move to Trash on the song screen", self.trash_from_song_screen),
            ("Untrash a song", self.untrash),
            ("Restore All in the trash", self.restore_all),
            ("Empty Trash", self.empty_trash),
            ("a playlist created", self.create_playlist),
            ("a playlist renamed", self.rename_playlist),
            ("a playlist sorted", self.sort_playlist),
            ("a song added to a playlist", self.add_to_playlist),
            ("a song removed from a playlist", self.remove_from_playlist),
            ("Delete Playlist Only", self.delete_playlist_only),
            ("Delete Playlist and Its Songs", self.delete_playlist_and_songs),
            ("a key set", self.set_key),
            ("a song's tempo", self.set_tempo),
            ("the editor's Save of a song", self.editor_save),
            ("a new Blank song saved", self.new_song_save),
            ("a duplicate saved", self.duplicate_save),
            ("song info taking a trashed song's title", self.song_info),
            ("a custom style", self.custom_style),
            ("a link handed over", self.import_link),
            ("a song page handed over", self.import_page),
            ("Restore Exercise Songs", self.restore_exercises),
            ("Restore from a Backup", self.restore_backup),
            ("Erase All Content and Settings", self.erase),
            ("a setting", self.setting),
        ]
        # ZORVI_SCREEN_ROWS="a custom style,..." takes only those rows (by hand).
        only = [r for r in os.environ.get("ZORVI_SCREEN_ROWS", "").split(",") if r]
        rows = [(row, act) for row, act in rows if not only or row in only]
        before = self.stored()
        for row, act in rows:
            try:
                act(row)
            except (AssertionError, IndexError) as why:
                self.fail(row, f"{type(why).__name__}: {why}")
                self.s.grab(path=os.path.abspath(
                    f"unwritable_routes_screen-{len(self.failures)}.png"))
                for alert in self.s.find("alert"):
                    for button in self.s.find("push button", under=alert)[:1]:
                        self.s.click(button)
                self.s.key("Escape")
            if not self.s.alive():
                self.fail(row, "the program ended")
                return
            if act != self.setting:
                before = self.same_as_stored(row, before)
        self.to_tab("Songs")
        self.s.settled()
        self.s.key("ctrl+q")
        try:
            self.s.restart(status=1)
        except AssertionError as why:
            self.fail("the quit", str(why))

    def trash_from_row(self, row):
        s = self.s
        self.to_tab("Songs")
        s.click(s.wait_showing("table cell", OTHER), button=3)
        s.click(s.wait_showing("menu item", "Trash"))
        if self.alert_once(row) and not self.shows("table cell", OTHER):
            self.fail(row, f"{OTHER!r} left the list")

    def trash_from_song_screen(self, row):
        self.song_on_screen()
        self.editor_menu([["Down"] * 4 + ["Return"]])
        self.alert_once(row)
        self.song_stays(row)

    def untrash(self, row):
        s = self.s
        self.open_list("Trash")
        s.click(s.wait_showing("table cell", TRASHED))
        asked = s.wait("the restore question", lambda: s.find("alert"), 15)[0]
        s.click(s.find("push button", "Restore", under=asked)[0])
        s.wait("the question to close", lambda: asked not in s.find("alert"), 10)
        if self.alert_once(row) and not self.shows("table cell", TRASHED):
            self.fail(row, f"{TRASHED!r} left the trash list")

    def restore_all(self, row):
        s = self.s
        self.open_list("Trash")
        s.click(s.wait_showing("push button", "Restore All"))
        s.click(s.wait_showing("menu item", "Restore"))
        if self.alert_once(row) and not self.shows("table cell", TRASHED):
            self.fail(row, f"{TRASHED!r} left the trash list")

    def empty_trash(self, row):
        s = self.s
        self.open_list("Trash")
        s.click(s.wait_showing("push button", "Empty Trash"))
        s.click(s.wait_showing("menu item", "Empty Trash"))
        if self.alert_once(row) and not self.shows("table cell", TRASHED):
            self.fail(row, f"{TRASHED!r} left the trash list")

    def name_dialog(self, title, typed):
        s = self.s
        dialog = s.wait_showing("dialog", title)
        field = s.wait("the name field", lambda: s.find("text", under=dialog))[0]
        s.click(field)
        s.key("ctrl+a", "BackSpace")
        s.type(typed)
        s.click(s.find("push button", "Done", under=dialog)[0])

    def edit_playlists(self, on):
        s = self.s
        self.to_playlists()
        button = s.find("push button", "Edit" if on else "Done")
        if button:
            s.click(button[0])
            time.sleep(0.5)

    def create_playlist(self, row):
        s = self.s
        self.edit_playlists(True)
        s.click(s.wait_showing("table cell", "New Playlist"))
        self.name_dialog("New Playlist", "Never Stored")
        self.alert_once(row)
        time.sleep(0.5)
        if s.find("table cell", "Never Stored"):
            self.fail(row, "the new playlist shows in the list")
        self.edit_playlists(False)

    def rename_playlist(self, row):
        s = self.s
        self.edit_playlists(True)
        s.click(s.wait_showing("table cell", "Spare"))
        self.name_dialog("Rename Playlist", "Renamed Spare")
        self.alert_once(row)
        time.sleep(0.5)
        if s.find("table cell", "Renamed Spare") or not self.shows("table cell", "Spare"):
            self.fail(row, "the list shows the new name")
        self.edit_playlists(False)

    def sort_playlist(self, row):
        s = self.s
        self.open_list("Gig")
        before = [c.name for c in s.find("table cell") if c.name.startswith(("1. ", "2. "))]
        s.click(s.wait_showing("push button", "Sort"))
        s.click(s.wait_showing("menu item", "Alphabetically"))
        self.alert_once(row)
        time.sleep(0.5)
        after = [c.name for c in s.find("table cell") if c.name.startswith(("1. ", "2. "))]
        if after != before:
            self.fail(row, f"the playlist shows {after}, stored {before}")

    def add_to_playlist(self, row):
        s = self.s
        self.to_tab("Songs")
        s.click(s.wait_showing("table cell", SPARE), button=3)
        s.click(s.wait_showing("menu item", "More"))
        s.click(s.wait_showing("menu item", "Add to Playlist"))
        s.click(s.wait_showing("menu item", "Gig"))
        self.alert_once(row)

    def remove_from_playlist(self, row):
        s = self.s
        self.open_list("Gig")
        first = s.wait("Gig's first row",
                       lambda: [c for c in s.find("table cell") if c.name.startswith("1. ")])[0]
        name = first.name
        s.click(first, button=3)
        s.click(s.wait_showing("menu item", "Remove"))
        if self.alert_once(row) and not self.shows("table cell", name):
            self.fail(row, f"{name!r} left the playlist on screen")

    def delete_playlist_only(self, row):
        s = self.s
        self.to_playlists()
        s.click(s.wait_showing("table cell", "Spare"), button=3)
        s.click(s.wait_showing("menu item", "Delete Playlist"))
        s.click(s.wait_showing("menu item", "Delete Playlist Only"))
        if self.alert_once(row) and not self.shows("table cell", "Spare"):
            self.fail(row, "Spare left the list")

    def delete_playlist_and_songs(self, row):
        s = self.s
        self.song_on_screen()
        self.to_playlists()
        s.click(s.wait_showing("table cell", "Gig"), button=3)
        s.click(s.wait_showing("menu item", "Delete Playlist"))
        s.click(s.wait_showing("menu item", "Delete Playlist and Its Songs"))
        if self.alert_once(row):
            self.song_stays(row)
            if not self.shows("table cell", "Gig"):
                self.fail(row, "Gig left the list")

    def key_button(self):
        return self.s.wait("the Key button", lambda: [
            b for b in self.s.find("push button") if b.name.startswith("Key.")])[0]

    def set_key(self, row):
        s = self.s
        self.song_on_screen()
        s.settled()
        label = self.key_button().name
        s.click(self.key_button())
        s.settled()
        s.click(s.wait_showing("push button", "Increase Transposition"))
        self.alert_once(row)
        time.sleep(0.5)
        if self.key_button().name != label:
            self.fail(row, f"the Key button reads {self.key_button().name!r}, not {label!r}")
        s.key("Escape")
        s.wait_gone("push button", "Increase Transposition", 10)

    def set_tempo(self, row):
        s = self.s
        self.song_on_screen()
        s.settled()

        def tempo():
            return s.wait("the Tempo button", lambda: [
                b for b in s.find("push button") if b.name.startswith("Tempo.")])[0]
        label = tempo().name
        s.click(tempo())
        s.settled()
        s.click(s.wait_showing("push button", "Increase Tempo"))
        self.alert_once(row)
        time.sleep(0.5)
        if tempo().name != label:
            self.fail(row, f"the Tempo button reads {tempo().name!r}, not {label!r}")
        s.key("Escape")
        s.wait_gone("push button", "Increase Tempo", 10)

    def open_editor(self, steps):
        s = self.s
        self.song_on_screen()
        self.editor_menu(steps)
        return s.wait_showing("dialog", "Editor")

    def retitle(self, editor, title):
        s = self.s
        s.click(s.find("push button", "Info", under=editor)[0])
        info = s.wait_showing("dialog", "Info")
        field = s.wait("the title field", lambda: s.find("text", under=info))[0]
        s.click(field)
        s.key("ctrl+a", "BackSpace")
        s.type(title)
        return info

    def save_refused(self, row, editor):
        s = self.s
        save = s.wait_enabled(s.find("push button", "Save", under=editor)[0], "Save to come on")
        s.click(save)
        if self.alert_once(row):
            time.sleep(0.3)
            if not save.getState().contains(s.pyatspi.STATE_ENABLED):
                self.fail(row, "Save is off after the refused save")

    def close_unsaved(self, editor):
        s = self.s
        s.click(s.find("push button", "Done", under=editor)[0])
        s.click(s.wait_showing("menu item", "Don't Save"))
        s.wait_gone("dialog", "Editor")

    def editor_save(self, row):
        s = self.s
        editor = self.open_editor([["Down", "Return"]])
        info = self.retitle(editor, "Never Stored Title")
        s.click(s.find("push button", "Done", under=info)[0])
        s.wait_gone("dialog", "Info")
        self.save_refused(row, editor)
        self.close_unsaved(editor)
        self.song_stays(row)
        if s.find("table cell", "Never Stored Title"):
            self.fail(row, "the lists show the title that was not stored")

    def new_song_save(self, row):
        s = self.s
        editor = self.open_editor([["Down"] * 3 + ["Return"], ["Down", "Return"]])
        info = s.wait_showing("dialog", "Info") if s.find("dialog", "Info") else None
        if info is None:
            s.click(s.find("push button", "Info", under=editor)[0])
            info = s.wait_showing("dialog", "Info")
        s.click(s.find("push button", "Done", under=info)[0])
        s.wait_gone("dialog", "Info")
        self.save_refused(row, editor)
        self.close_unsaved(editor)
        self.song_stays(row)
        if [c for c in s.find("table cell") if c.name.startswith("New Song")]:
            self.fail(row, "the lists show a new song that was not stored")

    def duplicate_save(self, row):
        editor = self.open_editor([["Down", "Down", "Return"]])
        self.save_refused(row, editor)
        self.close_unsaved(editor)
        self.song_stays(row)

    def song_info(self, row):
        s = self.s
        editor = self.open_editor([["Down", "Return"]])
        info = self.retitle(editor, TRASHED)
        s.click(s.find("push button", "Done", under=info)[0])
        self.alert_once(row)
        # The title is refused: the sheet stays, and its Cancel leaves the song as it was.
        s.click(s.wait_showing("push button", "Cancel"))
        s.wait_gone("dialog", "Info")
        self.close_unsaved(editor)
        if TRASHED not in s.zorvi("list", "--trash").splitlines():
            self.fail(row, f"the trashed {TRASHED!r} was renamed")

    def custom_style(self, row):
        """Editor > Info > Style > Custom > a new style > Return: the alert, and the style
        shown nowhere (it was shown chosen, then dropped at the next start)."""
        s = self.s
        editor = self.open_editor([["Down", "Return"]])
        s.click(s.find("push button", "Info", under=editor)[0])
        info = s.wait_showing("dialog", "Info")
        try:
            s.click(s.wait("the style row", lambda: s.find("push button", "Style", under=info))[0])
            styles = s.wait("the style list", lambda: s.find("list", "Styles", under=info))[0]

            def custom():
                return [c for role in ("list item", "table cell")
                        for c in s.find(role, "Custom", under=info)]
            for _ in range(12):  # the last row, under the 47 styles
                if custom():
                    break
                s.wheel(styles, 10)
                time.sleep(0.3)
            s.click(s.wait("the Custom row", custom)[0])
            field = s.wait("the style field", lambda: s.find("text", "Style", under=info))[0]
            s.click(field)
            s.type(CUSTOM_STYLE)
            s.key("Return")
            self.alert_once(row)
            for back in s.find("push button", "Styles", under=info)[:1]:
                s.click(back)  # back to the style list, which must not hold it
            time.sleep(0.6)
            shown = [c.name for role in ("list item", "table cell")
                     for c in s.find(role, under=info, showing=False) if CUSTOM_STYLE in c.name]
            if shown:
                self.fail(row, f"the style list shows {shown}")
        finally:
            for _ in range(4):  # back out of the style screens, then Cancel the sheet
                cancel = s.find("push button", "Cancel", under=info)
                if cancel or not s.find("dialog", "Info"):
                    break
                backs = [b for b in s.find("push button", under=info)
                         if b.name in ("Styles", "Info", "Back")]
                if not backs:
                    break
                s.click(backs[0])
                time.sleep(0.5)
            for cancel in s.find("push button", "Cancel", under=info)[:1]:
                s.click(cancel)
            if s.find("dialog", "Info"):
                s.key("Escape")
            s.wait_gone("dialog", "Info")
            save = s.find("push button", "Save", under=editor)
            if save and save[0].getState().contains(s.pyatspi.STATE_ENABLED):
                self.close_unsaved(editor)
            else:
                s.click(s.find("push button", "Done", under=editor)[0])
                s.wait_gone("dialog", "Editor")
        if CUSTOM_STYLE in s.zorvi("show", SONG):
            self.fail(row, "the song's stored style changed")

    def import_link(self, row):
        s = self.s
        s.hand_over(legacy_link([IMPORTED]))
        self.alert_once(row, OPENING, OPENING_TEXT)
        if s.find("table cell", IMPORTED) or s.shown_song() == IMPORTED:
            self.fail(row, f"{IMPORTED!r} shows though it was not stored")

    def import_page(self, row):
        s = self.s
        with tempfile.TemporaryDirectory() as work:
            page = os.path.join(work, "page.html")
            with open(page, "w", encoding="utf-8") as out:
                out.write('<html><body><a href="%s">%s</a></body></html>\n'
                          % (legacy_link([IMPORTED + " Page"]), IMPORTED))
            s.hand_over(page)
            self.alert_once(row, OPENING, OPENING_TEXT)
        if s.find("table cell", IMPORTED + " Page"):
            self.fail(row, "the page's song shows though it was not stored")

    def more_row(self, name, steps=None):
        s = self.s
        self.to_tab("More")
        row = s.wait_showing("list item", name)
        if steps:
            s.menu(row, steps)
        else:
            s.click(row)

    def restore_exercises(self, row):
        self.more_row("Restore Exercise Songs", ["Down", "Return"])
        self.alert_once(row)

    def restore_backup(self, row):
        s = self.s
        self.more_row("Back Up Library")
        s.click(s.wait_showing("push button", "Restore from a Backup…"))
        self.alert_once(row)
        if s.find("dialog", "Restore from a Backup…"):
            self.fail(row, "the file dialog opened for a restore that cannot be stored")
            s.key("Escape")
        back = s.find("push button", "More")
        if back:
            s.click(back[0])

    def erase(self, row):
        s = self.s
        count = s.zorvi("list").count("\n") + 1
        self.more_row("Erase All Content and Settings", ["Down", "Return"])
        self.alert_once(row)
        time.sleep(0.5)
        songs = s.find("list item", "Songs")
        if not songs or songs[0].description != str(count):
            self.fail(row, f"the More screen counts {songs[0].description if songs else None} "
                           f"songs, stored {count}")

    def setting(self, row):
        """Settings live in their own folder, which can be written: stored and shown."""
        s = self.s
        self.more_row("Low CPU Mode")
        switch = s.wait_showing("check box", "Low CPU Mode")
        was = switch.getState().contains(s.pyatspi.STATE_CHECKED)
        s.click(switch)
        time.sleep(1.0)
        if s.find("alert"):
            self.fail(row, "an alert stands for a setting that can be stored")
            self.alert_once(row)
        now = s.wait_showing("check box", "Low CPU Mode").getState().contains(
            s.pyatspi.STATE_CHECKED)
        stored = s.zorvi("defaults", "get", "LOW_CPU_MODE")
        if now == was:
            self.fail(row, "the switch did not move")
        if (stored.lower() in ("1", "true", "yes")) != now:
            self.fail(row, f"the switch reads {now} but {stored!r} is stored")
        s.click(s.wait_showing("push button", "More"))


if __name__ == "__main__":
    sh.run(main)
