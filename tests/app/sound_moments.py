"""Streams of their own set up through the screen, for the tests that take the sound
server away under them (lost_sound_server_screen.py, lost_sound_output_screen.py): a
recording of the user over the band, and a preview in the song search.

Each function sets its stream going on the song screen of `SONG` and returns what closes
it again once the server has gone (a callable that waits for its windows to leave).
"""
import os
import wave

SONG = "Bossa Practice"


def prepare(home):
    """A recording named as a song of the library, for the song search's preview (the
    harness's user home stands beside the program's home)."""
    music = os.path.join(os.path.dirname(home), "user", "Music")
    os.makedirs(music, exist_ok=True)
    with wave.open(os.path.join(music, SONG + ".wav"), "wb") as recording:
        recording.setnchannels(1)
        recording.setsampwidth(2)
        recording.setframerate(22050)
        recording.writeframes(b"\0\1" * 22050 * 20)


def record(s, failures):
    """Share ▸ Share Audio ▸ Record Yourself…, started; returns once the take's band
    plays (the clock at 1 s). Its close waits for the take's share sheet, which comes as
    the take ends, and closes it."""
    s.menu(s.wait_showing("push button", "Share"), ["Down", "Down", "Return"],
           ["Down"] * 4 + ["Return"])
    dialog = s.wait_showing("dialog", "Record")
    s.click(s.find("push button", "Start recording", under=dialog)[0])
    s.wait_gone("dialog", "Record")
    try:
        s.wait("the band to play the take", lambda: (s.elapsed() or 0) >= 1, 60)
    except AssertionError:
        failures.append("the recording did not play")
    windows = s._windows()

    def close():
        s.wait("the take's share sheet", lambda: s._windows() - windows, 60)
        s.key("Escape")
        s.wait("the take's share sheet to close", lambda: not s._windows() - windows, 30)
    return close


def preview(s):
    """Share ▸ Find, and a click on the recording's row: its preview plays. Returns the
    row's box (where it is drawn at rest) and the close: the alert that says why the
    preview stopped (where one came) is closed, then the search."""
    s.menu(s.wait_showing("push button", "Share"), ["Down"] * 4 + ["Return"])  # Find
    youtube = s.wait_showing("table cell", "YouTube", 30)
    # The search's sheet slides in: the clicks go where the row is drawn at rest.
    row = s.box(s.wait_still(s.wait("the recording's row in the search",
                                    lambda: s.find("table cell", SONG,
                                                   under=youtube.parent), 30)[0]))
    s.click(row)

    def close():
        for found in s.find("alert"):
            s.click(s.find("push button", "OK", under=found)[0])
            s.wait_gone("alert", found.name)
        s.key("Escape")
        s.wait_gone("table cell", "YouTube", 30)
    return row, close
