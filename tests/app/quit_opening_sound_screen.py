#!/usr/bin/env python3
"""SIGTERM while the sound device is still opening, through the screen.

The band's output opens at the start on a thread of its own. Here the sound server
takes the connection and never answers, so the opening never ends (the client waits
30 s for each try). The window must show the library all the same, take a song handed
over by a second start, and on SIGTERM save it, close and end; the next start finds
the song in the library.

usage: quit_opening_sound_screen.py ZORVI-PRO ZORVI
"""
import glob
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import quit_sound_screen as quit_sound  # noqa: E402

TITLE = quit_sound.TITLE
HANG_SECONDS = 20  # far past a quit; the client alone waits 30 s for the server


class SilentSoundServer:
    """A socket where a sound server would be: it accepts every client and answers none."""

    def __enter__(self):
        self.work = tempfile.TemporaryDirectory(prefix="zorvi-silent-sound-")
        path = os.path.join(self.work.name, "native")
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(16)
        self.clients = []
        threading.Thread(target=self._accept, daemon=True).start()
        config = os.path.join(self.work.name, "asound.conf")
        with open(config, "w") as out:
            out.write("</usr/share/alsa/alsa.conf>\n"
                      "pcm.!default { type pulse }\nctl.!default { type pulse }\n")
        self.env = {"PULSE_SERVER": "unix:" + path, "ALSA_CONFIG_PATH": config}
        return self

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            self.clients.append(client)

    def __exit__(self, kind, value, trace):
        self.listener.close()
        for client in self.clients:
            client.close()
        self.work.cleanup()
        return False


def main():
    if not glob.glob("/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so"):
        raise sh.Skip("ALSA's PulseAudio plugin is missing")
    failures = []
    link = quit_sound.song_link(sys.argv[2])
    with SilentSoundServer() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
        # The window stands with its rows (the harness waited for them) although the
        # device has not opened.
        if not sound.clients:
            failures.append("the program never asked the sound server")
        handed = subprocess.run([sys.argv[1], link], env=s.env, capture_output=True, timeout=60)
        if handed.returncode != 0:
            failures.append(f"the second start ended with {handed.returncode}")
        s.wait("the handed-over song in the list",
               lambda: s.find("table cell", TITLE, showing=False), 60)
        if not quit_sound.window_showing(s):
            failures.append("no window of the program is showing before the quit")

        program = s.children[-1]
        start = time.monotonic()
        program.send_signal(signal.SIGTERM)
        gone = None
        while program.poll() is None and time.monotonic() - start < HANG_SECONDS:
            if gone is None and not quit_sound.window_showing(s):
                gone = time.monotonic() - start
            time.sleep(0.005)
        ended = time.monotonic() - start
        if program.poll() is None:
            failures.append(f"the program still runs {HANG_SECONDS} s after SIGTERM")
        else:
            print(f"after SIGTERM: window gone in {(gone or ended) * 1000:.0f} ms, "
                  f"program ended in {ended * 1000:.0f} ms")
            if program.returncode != 0:
                failures.append(f"the program ended with {program.returncode} after SIGTERM")
            if quit_sound.window_showing(s):
                failures.append("the window still shows after the program ended")
        if TITLE not in s.zorvi("list").splitlines():
            failures.append("the handed-over song is not in the library after the quit")
    return sh.report(failures, "checked through the screen with a sound server that never answers")


if __name__ == "__main__":
    sh.run(main)
