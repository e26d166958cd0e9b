#!/usr/bin/env python3
"""More ▸ Back Up Library ▸ Restore from a Backup…, with a record the library cannot store.

The home holds a song and a playlist of the user's beside the exercises. The backup page
chosen in the file dialog (its path typed, as a user does) holds one playlist link of
three songs whose second title holds U+FFFE, a character the library files cannot store.
The restore's alert, read over the accessibility bus, must count and name the refused
record; its OK button gets a real click. `zorvi --home` then finds the two good songs and
their playlist, the user's song and playlist as they were, no bad title, and nothing else
added or taken away. Skips (77) without Xvfb, the buses or the tools.

usage: restore_refusals_screen.py ZORVI-PRO ZORVI
"""
import os
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

BAD = "Bad\ufffeTitle"
GOOD = ["Restored One", "Restored Two"]
PLAYLIST = "Restored Gig"
MINE = "Already Mine"
MY_PLAYLIST = "My Set"
REFUSED = ("Link 1, record 2 was not imported: its title holds U+FFFE, a character the "
           "library cannot store.")


def playlist_link(titles, name):
    records = ["=".join([title, "Me", "", "Medium Swing", "C", "", "C7", "", "0", "0"])
               for title in titles]
    return "zorvib://" + urllib.parse.quote("===".join(records) + "===" + name, safe="")


def playlists_of(s):
    return dict(line.rpartition("\t")[::2] for line in s.zorvi("playlists").splitlines())


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []
    page = {}

    def prepare(home):
        def run(*args):
            subprocess.run([cli, "--home", home, *args], check=True,
                           stdout=subprocess.DEVNULL)
        run("add", "--title", MINE, "--composer", "Me", "--style", "Medium Swing",
            "--key", "C", "--chart", "[T44C^7 |F7 Z")
        run("playlist", "create", MY_PLAYLIST)
        run("playlist", "add", MY_PLAYLIST, MINE)
        page["path"] = os.path.join(home, "old backup.html")
        with open(page["path"], "w", encoding="utf-8") as out:
            out.write('<html><body><a href="%s">Restored Gig</a></body></html>\n'
                      % playlist_link([GOOD[0], BAD, GOOD[1]], PLAYLIST))

    with sh.Screen(program, cli=cli, prepare=prepare) as s:
        s.get_started()
        titles_before = s.zorvi("list").splitlines()
        playlists_before = playlists_of(s)
        trash_before = s.zorvi("list", "--trash")

        s.click(s.wait_showing("page tab", "More"))
        s.click(s.wait_showing("list item", "Back Up Library"))
        s.click(s.wait_showing("push button", "Restore from a Backup…"))
        dialog = s.wait_showing("dialog", "Restore from a Backup…")
        # Not s.settled(): the field's caret blinks.
        fields = s.wait("the file dialog's fields", lambda: s.find("text", under=dialog), 30)
        named = [f for f in fields if "file name" in (f.name or "").lower()]
        if not named and not fields:
            return sh.report(["the file dialog has no file name field"])
        field = (named or fields)[-1]
        s.click(field)
        s.type(page["path"])

        def typed():
            try:
                return field.queryText().getText(0, -1) == page["path"]
            except Exception:  # noqa: BLE001  (a field without the text interface)
                return True
        s.wait("the path in the file name field", typed, 15)
        s.key("Return")

        # The restore saves what it brought in; then its alert names what it left out.
        expected = sorted(titles_before + GOOD)
        s.wait("the restored songs to be saved",
               lambda: sorted(s.zorvi("list").splitlines()) == expected, 60)
        try:
            alert = s.wait("the restore's alert",
                           lambda: s.find("alert", "Opening Songs"), 15)[0]
        except AssertionError:
            s.settled().save(os.path.abspath("restore_refusals_screen-no-alert.png"))
            return sh.report(failures + ["the restore brought the good songs in, but no alert "
                                         "names the record it refused"])
        message = alert.description
        labels = [label.name for label in s.find("label", under=alert)]
        if message not in labels:
            failures.append(f"no label reads the alert's message {message!r} ({labels!r})")
        lines = message.splitlines()
        if lines[:1] != ["1 record(s) of the import were refused."]:
            failures.append(f"the alert does not count the refused record: {message!r}")
        if REFUSED not in lines:
            failures.append(f"the alert does not name the refused record: {message!r}")
        s.settled().save(os.path.abspath("restore_refusals_screen.png"))
        s.click(s.find("push button", "OK", under=alert)[0])
        s.wait_gone("alert", "Opening Songs")
        if not s.alive():
            failures.append("the program ended after the restore")

        titles = s.zorvi("list").splitlines()
        if any("\ufffe" in title for title in titles):
            failures.append("a title holding U+FFFE reached the library")
        if sorted(titles) != expected:
            failures.append(f"the library holds {sorted(set(titles) ^ set(expected))!r} "
                            "beside what was there and the two good songs")
        playlists = playlists_of(s)
        if playlists.get(PLAYLIST) != str(len(GOOD)):
            failures.append(f"{PLAYLIST!r} holds {playlists.get(PLAYLIST)} songs, not {len(GOOD)}")
        playlists.pop(PLAYLIST, None)
        if playlists != playlists_before:
            failures.append(f"the playlists changed: {playlists_before!r} -> {playlists!r}")
        if s.zorvi("list", "--trash") != trash_before:
            failures.append("the trash changed")
    return sh.report(failures, "a restore names the records it refused")


if __name__ == "__main__":
    sh.run(main)
