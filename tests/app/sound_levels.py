"""How loud the private sound server's sink plays (sound_server.NullSound), for the
tests through the screen that check whether the band plays.

    with sound_server.NullSound() as sound, sh.Screen(..., env=sound.env) as s:
        sh.wait("the band", lambda: sound_levels.loudness(sound) > 0.005)
"""
import array
import math
import os
import shutil
import subprocess
import time

import screen_harness as sh


def loudness(sound, seconds=0.5):
    """The RMS (0..1) of what the sink plays during the next `seconds`."""
    if not shutil.which("parec"):
        raise sh.Skip("parec is missing")
    recorder = subprocess.Popen(
        ["parec", "-d", "check.monitor", "--rate=44100", "--channels=1", "--format=s16le",
         "--raw"], env=dict(os.environ, **sound.env), stdout=subprocess.PIPE)
    time.sleep(seconds)  # a measurement over this span, not a wait for a state
    recorder.terminate()
    data = recorder.communicate()[0]
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 2 * 2])
    if not samples:
        return 0.0
    return math.sqrt(sum(v * v for v in samples) / len(samples)) / 32768.0
