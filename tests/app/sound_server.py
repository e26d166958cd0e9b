"""A private sound server for the tests through the screen that need the band to play.

Without a sound device the program mixes into a system nothing pulls, so the band never
gets past its first beat. `NullSound` starts a PulseAudio server with a null sink (paced
in real time, like a sound card) on a socket of its own, and `env` points ALSA's
default device at it, as PortAudio finds it on a desktop. Pass it as the Screen's env:

    with sound_server.NullSound() as sound, sh.Screen(program, cli, env=sound.env) as s:
        ...

Raises the harness's Skip where PulseAudio or ALSA's PulseAudio plugin is missing.
"""
import glob
import os
import shutil
import subprocess
import tempfile
import time

import screen_harness as sh


class NullSound:
    def __enter__(self):
        if not shutil.which("pulseaudio"):
            raise sh.Skip("pulseaudio is missing")
        if not glob.glob("/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so"):
            raise sh.Skip("ALSA's PulseAudio plugin is missing")
        self.work = tempfile.TemporaryDirectory(prefix="zorvi-sound-")
        root = self.work.name
        self.server_env = dict(os.environ, HOME=os.path.join(root, "home"),
                               XDG_RUNTIME_DIR=os.path.join(root, "run"))
        os.makedirs(self.server_env["HOME"])
        os.makedirs(self.server_env["XDG_RUNTIME_DIR"], mode=0o700)
        socket = os.path.join(root, "native")
        started = subprocess.run(
            ["pulseaudio", "--daemonize=yes", "--exit-idle-time=-1", "-n", "--use-pid-file=yes",
             "--load=module-null-sink sink_name=check rate=44100",
             f"--load=module-native-protocol-unix socket={socket}"],
            env=self.server_env, capture_output=True, text=True)
        if started.returncode != 0:
            self.work.cleanup()
            raise sh.Skip("no sound server: " + started.stderr.strip()[-200:])
        config = os.path.join(root, "asound.conf")
        with open(config, "w") as out:
            out.write("</usr/share/alsa/alsa.conf>\n"
                      "pcm.!default { type pulse }\nctl.!default { type pulse }\n")
        self.env = {"PULSE_SERVER": "unix:" + socket, "ALSA_CONFIG_PATH": config}
        sh.wait("the sound server", lambda: os.path.exists(socket), 20)
        return self

    def __exit__(self, kind, value, trace):
        subprocess.run(["pulseaudio", "--kill"], env=self.server_env, capture_output=True)
        # The server may still write its runtime files for a moment after the kill: a
        # folder that is not empty yet is removed again shortly after.
        for _ in range(50):
            try:
                self.work.cleanup()
                break
            except OSError:
                time.sleep(0.1)
        else:
            shutil.rmtree(self.work.name, ignore_errors=True)
        return False
