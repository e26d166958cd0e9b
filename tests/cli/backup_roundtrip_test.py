#!/usr/bin/env python3
"""A backup page gives back all it holds.

    tests/cli/backup_roundtrip_test.py ZORVI PAGES_FOLDER

For each library of the table (a one-song playlist, a playlist whose song's key differs
from its own, a song in two playlists, a playlist with the same song twice, an empty
playlist, player settings in the main library and in a playlist, all at once): the
library is made, `zorvi export --format html --backup` writes its page, `zorvi import`
reads it into an empty home, and what the second home shows is what the first one
does: the song list, the playlists and their songs in order, the keys and the player
settings of the main library and of every playlist. A playlist's settings never take the
place of the main library's.

The pages older programs wrote still read: PAGES_FOLDER holds, for rows of the table,
the page such a program wrote of that library (NAME.html, which held no empty
playlist); each is imported into an empty home and gives back the same, but for the
empty playlists it could not hold.
"""

import json
import os
import plistlib
import subprocess
import sys
import tempfile


def song(title, key):
    return ["add", "--title", title, "--composer", "Me", "--style", "Pop-Rock", "--key", key,
            "--chart", f"{key} F G {key}"]


# The player settings of a place: setting -> place ("" the main library) -> title -> value.
MAIN = "ZVB_MAIN_ZORVIB_LIBRARY"
TEMPO = "ZVB_PLAYER_PERSISTENCE_TEMPO"
STYLE = "ZVB_PLAYER_PERSISTENCE_STYLE"
CHORUSES = "ZVB_PLAYER_PERSISTENCE_CHORUSES"

# name -> (commands, player settings planted in the settings file before the export)
LIBRARIES = {
    "one-song playlist": ([
        song("Link One", "F"),
        ["playlist", "create", "Solo"], ["playlist", "add", "Solo", "Link One"],
        ["set-key", "Link One", "A", "--playlist", "Solo"],
    ], {}),
    "playlist key differs": ([
        song("Alpha", "C"), song("Beta", "G"), ["set-key", "Alpha", "D"],
        ["playlist", "create", "Gig"], ["playlist", "add", "Gig", "Alpha"],
        ["playlist", "add", "Gig", "Beta"],
        ["set-key", "Alpha", "F", "--playlist", "Gig"],
        ["set-key", "Beta", "E", "--playlist", "Gig"],
    ], {}),
    "song in two playlists": ([
        song("Alpha", "C"), song("Beta", "G"),
        ["playlist", "create", "Early"], ["playlist", "add", "Early", "Alpha"],
        ["playlist", "add", "Early", "Beta"],
        ["playlist", "create", "Late"], ["playlist", "add", "Late", "Beta"],
        ["set-key", "Beta", "Bb", "--playlist", "Late"],
        ["set-key", "Beta", "A", "--playlist", "Early"],
    ], {}),
    "same song twice": ([
        song("Alpha", "C"),
        ["playlist", "create", "Twice"], ["playlist", "add", "Twice", "Alpha"],
        ["playlist", "add", "Twice", "Alpha"],
        ["set-key", "Alpha", "Eb", "--playlist", "Twice"],
    ], {}),
    "empty playlist": ([
        song("Alpha", "C"),
        ["playlist", "create", "Empty"],
        ["playlist", "create", "Gig"], ["playlist", "add", "Gig", "Alpha"],
        ["playlist", "create", "Nothing Yet"],
    ], {}),
    "player settings": ([
        song("Alpha", "C"), song("Beta", "G"),
        ["playlist", "create", "Solo"], ["playlist", "add", "Solo", "Alpha"],
        ["playlist", "create", "Gig"], ["playlist", "add", "Gig", "Alpha"],
        ["playlist", "add", "Gig", "Beta"],
    ], {TEMPO: {MAIN: {"Alpha": "120"}, "Solo": {"Alpha": "200"}, "Gig": {"Beta": "90"}},
        STYLE: {"Solo": {"Alpha": "Bossa Nova"}},
        CHORUSES: {MAIN: {"Beta": "3"}, "Gig": {"Alpha": "5"}}}),
    "all at once": ([
        song("Link One", "F"), song("Alpha", "C"), song("Beta", "G"),
        ["set-key", "Beta", "D"],
        ["playlist", "create", "Solo"], ["playlist", "add", "Solo", "Link One"],
        ["set-key", "Link One", "A", "--playlist", "Solo"],
        ["playlist", "create", "Empty"],
        ["playlist", "create", "Gig"], ["playlist", "add", "Gig", "Beta"],
        ["playlist", "add", "Gig", "Link One"], ["playlist", "add", "Gig", "Beta"],
        ["set-key", "Beta", "E", "--playlist", "Gig"],
        ["playlist", "create", "Alone"], ["playlist", "add", "Alone", "Beta"],
    ], {TEMPO: {"Alone": {"Beta": "150"}}}),
}


def zorvi(binary, home, args):
    result = subprocess.run([binary, "--home", home] + args, capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"zorvi {' '.join(args)}: exit {result.returncode}: "
                             f"{result.stderr.strip()}")
    return result.stdout


def plant_player_settings(home, planted):
    if not planted:
        return
    path = os.path.join(home, "Settings", "defaults.plist")
    with open(path, "rb") as f:
        settings = plistlib.load(f)
    persistence = settings.setdefault("ZVB_PLAYER_PERSISTENCE", {})
    for setting, places in planted.items():
        for place, titles in places.items():
            persistence.setdefault(setting, {}).setdefault(place, {}).update(titles)
    with open(path, "wb") as f:
        plistlib.dump(settings, f, fmt=plistlib.FMT_XML)


def without_empty(value):
    """Maps without their empty entries: a place that holds nothing is no setting."""
    if isinstance(value, dict):
        kept = {k: without_empty(v) for k, v in value.items()}
        return {k: v for k, v in kept.items() if v not in ({}, [], None)}
    return value


def shown(binary, home):
    """What the home shows of its songs, playlists and per-song settings."""
    state = {"songs": zorvi(binary, home, ["list"]).splitlines(),
             "playlists": zorvi(binary, home, ["playlists"]).splitlines()}
    for line in state["playlists"]:
        name = line.rsplit("\t", 1)[0]
        state["playlist " + name] = zorvi(binary, home, ["list", "--playlist", name]).splitlines()
    dump = json.loads(zorvi(binary, home, ["defaults", "dump", "--json"]))
    state["main keys"] = dict(zip(dump.get("TRANSPOSED_SONG_TITLES", []),
                                  dump.get("TRANSPOSED_SONG_VALUES", [])))
    state["playlist keys"] = without_empty(dump.get("PLAYLISTS_TRANSPOSITIONS", {}))
    state["player settings"] = without_empty(dump.get("ZVB_PLAYER_PERSISTENCE", {}))
    return state


def without_empty_playlists(state):
    """The state an older page gives back: it had no anchor for an empty playlist."""
    empty = [line.rsplit("\t", 1)[0] for line in state["playlists"] if line.endswith("\t0")]
    kept = dict(state)
    kept["playlists"] = [line for line in state["playlists"] if not line.endswith("\t0")]
    for name in empty:
        kept.pop("playlist " + name, None)
    return kept


def differences(expected, got):
    return [f"{key}: {expected.get(key)!r} became {got.get(key)!r}"
            for key in sorted(set(expected) | set(got)) if expected.get(key) != got.get(key)]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    binary = os.path.abspath(sys.argv[1])
    pages = os.path.abspath(sys.argv[2])
    failures = []
    old_pages = 0
    with tempfile.TemporaryDirectory() as base:
        for number, (name, (commands, planted)) in enumerate(LIBRARIES.items()):
            original = os.path.join(base, f"original-{number}")
            for args in commands:
                zorvi(binary, original, args)
            plant_player_settings(original, planted)
            expected = shown(binary, original)
            page = os.path.join(base, f"backup-{number}.html")
            zorvi(binary, original, ["export", "--format", "html", "--backup", "-o", page])
            restored = os.path.join(base, f"restored-{number}")
            zorvi(binary, restored, ["import", page])
            for line in differences(expected, shown(binary, restored)):
                failures.append(f"{name}: {line}")

            old_page = os.path.join(pages, name.replace(" ", "_") + ".html")
            if os.path.exists(old_page):
                old_pages += 1
                from_old = os.path.join(base, f"from-old-{number}")
                zorvi(binary, from_old, ["import", old_page])
                for line in differences(without_empty_playlists(expected),
                                        shown(binary, from_old)):
                    failures.append(f"{name}, the older program's page: {line}")
    if old_pages == 0:
        failures.append(f"no page of an older program in {pages}")
    for line in failures:
        print("  " + line)
    print(f"backup_roundtrip_test: {len(LIBRARIES)} libraries, {old_pages} older pages, "
          f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
