"""A private sound server for the tests through the screen that need the band to play.

Without a sound device the program mixes into a system nothing pulls, so the band never
gets past its first beat. `NullSound` starts a PulseAudio server with a null sink (paced
in real time, like a sound card) on a socket of its own, and `env` points ALSA's
default device at it, as PortAudio finds it on a desktop. Pass it as the Screen's env:

    with sound_server.NullSound() as sound, sh.Screen(program, cli, env=sound.env) as s:
        ...

Raises the harness's Skip where PulseAudio or ALSA's PulseAudio plugin is missing. Where
they are installed, a server that does not start fails the test (AssertionError) with the
server's own log, after a few tries.

The server gets an environment of its own, without the caller's display or session bus:
a server that reaches a session bus claims a well-known name there, and every other
server on the same bus then ends at its start ("Daemon startup failed"). A display in the
environment is enough to share one, as the bus library launches a bus for the machine and
display on its own, so tests side by side failed while each passed alone.
"""
import glob
import os
import shutil
import socket as socketlib
import subprocess
import sys
import tempfile
import time

import screen_harness as sh

ATTEMPTS = 3
# What the server keeps of the caller's environment: finding its modules, nothing that
# points it at another server, bus or display.
KEPT = ("PATH", "LANG", "LC_ALL", "TMPDIR")


class NullSound:
    def __enter__(self):
        if not shutil.which("pulseaudio"):
            raise sh.Skip("pulseaudio is missing")
        if not glob.glob("/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so"):
            raise sh.Skip("ALSA's PulseAudio plugin is missing")
        self.work = tempfile.TemporaryDirectory(prefix="zorvi-sound-")
        self.server = None
        root = self.work.name
        self.server_env = {k: os.environ[k] for k in KEPT if k in os.environ}
        self.server_env.update(HOME=os.path.join(root, "home"),
                               XDG_RUNTIME_DIR=os.path.join(root, "run"))
        os.makedirs(self.server_env["HOME"])
        os.makedirs(self.server_env["XDG_RUNTIME_DIR"], mode=0o700)
        self.socket = os.path.join(root, "native")
        self.starts = 0
        try:
            self.start_again()
        except AssertionError:
            self._cleanup()
            raise
        config = os.path.join(root, "asound.conf")
        with open(config, "w") as out:
            out.write("</usr/share/alsa/alsa.conf>\n"
                      "pcm.!default { type pulse }\nctl.!default { type pulse }\n")
        self.env = {"PULSE_SERVER": "unix:" + self.socket, "ALSA_CONFIG_PATH": config}
        return self

    def start_again(self):
        """Starts the server (again, after end()) on the same socket, with a few tries."""
        why = []
        for attempt in range(1, ATTEMPTS + 1):
            self.starts += 1
            failure = self._start(self.socket,
                                  os.path.join(self.work.name, f"server-{self.starts}.log"))
            if failure is None:
                return
            why.append(f"try {attempt}: {failure}")
            print(f"the sound server did not start ({why[-1]})", file=sys.stderr, flush=True)
            time.sleep(0.5 * attempt)
        raise AssertionError("the sound server did not start: " + "; ".join(why))

    def end(self):
        """Ends the server by its id at once (SIGKILL), as a desktop's sound server that
        crashes or restarts: its clients are not told."""
        if self.server is not None:
            self.server.kill()
            self.server.wait()
            self.server = None
        try:
            os.remove(self.socket)
        except OSError:
            pass

    def terminate(self):
        """Ends the server by its id with SIGTERM, as a desktop's sound server that is
        restarted: it closes its clients' connections as it goes."""
        if self.server is not None:
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
            self.server = None
        self.end()

    def pactl(self, *args):
        """pactl on this server: its output, or AssertionError with its errors."""
        done = subprocess.run(["pactl", "-s", "unix:" + self.socket, *args],
                              env=self.server_env, capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise AssertionError(f"pactl {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def suspend(self, suspended):
        """Suspends the null sink (its streams are no longer played), or resumes it."""
        self.pactl("suspend-sink", "check", "1" if suspended else "0")

    def streams(self):
        """The number of streams playing into the server (its sink inputs)."""
        return len(self.pactl("list", "short", "sink-inputs").splitlines())

    def _start(self, socket, log):
        """Starts the server in the foreground and waits until its socket answers; None,
        or why it failed (its log's errors)."""
        server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
             f"--log-target=file:{log}", "--log-level=notice",
             "--load=module-null-sink sink_name=check rate=44100",
             f"--load=module-native-protocol-unix socket={socket}"],
            env=self.server_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.STDOUT)

        def answers():
            try:
                with socketlib.socket(socketlib.AF_UNIX) as probe:
                    probe.connect(socket)
                return True
            except OSError:
                return False
        try:
            sh.wait("the sound server", lambda: server.poll() is not None or answers(), 20)
        except AssertionError:
            pass
        if server.poll() is None and answers():
            self.server = server
            return None
        code = server.poll()
        if code is None:
            server.kill()
            code = f"{server.wait()} (no answer in time)"
        try:
            os.remove(socket)
        except OSError:
            pass
        return f"ended with {code}: {self._errors(log)}"

    @staticmethod
    def _errors(log):
        try:
            with open(log, errors="replace") as text:
                lines = text.read().splitlines()
        except OSError:
            return "no log"
        errors = [line for line in lines if line.startswith("E:")]
        return " / ".join((errors or lines[-3:])[-4:]) or "an empty log"

    def _cleanup(self):
        # The server may still write its runtime files for a moment after it ended: a
        # folder that is not empty yet is removed again shortly after.
        for _ in range(50):
            try:
                self.work.cleanup()
                break
            except OSError:
                time.sleep(0.1)
        else:
            shutil.rmtree(self.work.name, ignore_errors=True)

    def __exit__(self, kind, value, trace):
        self.terminate()
        self._cleanup()
        return False
