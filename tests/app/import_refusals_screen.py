#!/usr/bin/env python3
"""Links opened in the running window, one record of each bad, through the screen.

A second start hands the running window a playlist link of three songs whose second
title holds U+FFFE (a character the library files cannot store), then a one-song link
whose only title holds it. Each ends in an alert that a screen reader reads over the
accessibility bus: the first names the refused record beside the two songs that came
in, the second says that nothing could be opened and why. The OK buttons get real
clicks; `zorvi` then finds the two good songs and their playlist, and no bad title.
Skips (77) without Xvfb, the buses or the tools.

usage: import_refusals_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from program_support import legacy_link  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

BAD = "Bad\ufffeTitle"
GOOD = ["Refusal Kept One", "Refusal Kept Two"]
PLAYLIST = "Refusal Gig"
REFUSED_SECOND = ("Record 2 was not imported: its title holds U+FFFE, a character the "
                  "library cannot store.")
REFUSED_FIRST = ("Record 1 was not imported: its title holds U+FFFE, a character the "
                 "library cannot store.")
NOTHING_OPENED = ("The link, song file or page could not be opened: it holds no song that "
                  "could be imported.")


def song_link(title):
    record = "=".join([title, "Me", "", "Medium Swing", "C", "", "C7", "", "0", "0"])
    return "zorvib://" + urllib.parse.quote(record, safe="")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []
    with sh.Screen(program, cli=cli) as s:
        s.get_started()

        def read_alert(what):
            alert = s.wait(what, lambda: s.find("alert", "Opening Songs"), 60)[0]
            message = alert.description
            labels = [label.name for label in s.find("label", under=alert)]
            if message not in labels:
                failures.append(f"{what}: no label reads the alert's message {message!r} "
                                f"(labels {labels!r})")
            return alert, message

        def dismiss(alert):
            s.click(s.find("push button", "OK", under=alert)[0])
            s.wait_gone("alert", "Opening Songs")

        s.hand_over(legacy_link([GOOD[0], BAD, GOOD[1]], PLAYLIST))
        alert, message = read_alert("the alert of the playlist with a refused record")
        if REFUSED_SECOND not in message.splitlines():
            failures.append(f"the playlist's alert does not name the refused record: {message!r}")
        if not message.startswith("1 record(s) of the import were refused."):
            failures.append(f"the playlist's alert does not count the refused: {message!r}")
        s.settled().save(os.path.abspath("import_refusals_screen-playlist.png"))
        dismiss(alert)

        s.hand_over(song_link(BAD))
        alert, message = read_alert("the alert of the link whose only record is refused")
        lines = message.splitlines()
        if not lines or lines[0] != NOTHING_OPENED or REFUSED_FIRST not in lines:
            failures.append(f"the one-song link's alert reads {message!r}")
        dismiss(alert)
        if not s.alive():
            failures.append("the program ended after the imports")

        titles = s.zorvi("list").splitlines()
        for title in GOOD:
            if title not in titles:
                failures.append(f"{title!r} is not in the library")
        if any("\ufffe" in title for title in titles):
            failures.append("a title holding U+FFFE reached the library")
        playlists = dict(line.rpartition("\t")[::2] for line in s.zorvi("playlists").splitlines())
        if playlists.get(PLAYLIST) != str(len(GOOD)):
            failures.append(f"{PLAYLIST!r} holds {playlists.get(PLAYLIST)} songs, not {len(GOOD)}")
    return sh.report(failures, "the window names the records its imports refused")


if __name__ == "__main__":
    sh.run(main)
