#!/usr/bin/env python3
"""A click on the tempo slider just before the Key button leaves the key, through the screen.

The key page commits its slider half a second after the release. A real click on the
tray's tempo slider, then at once a click on the control bar's Key button (the key page
shows within that half second), must change the tempo only: the Key button still names
the song's own key a second and a half later.
Skips (77) without Xvfb, the buses or the tools.

usage: tray_tempo_release_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()

        def key_button():
            found = [b for b in s.find("push button", under=s.player())
                     if b.name.startswith("Key.")]
            return found[0] if found else None

        key = s.wait("the Key button", key_button)
        own_key = key.name
        tempo_before = s.tempo_button().name
        s.click(s.tempo_button())
        slider = s.wait_still(s.wait_showing("slider", "Tempo"))
        x, y, w, h = s.box(slider)
        s.click((x + w * 3 // 4, y + h // 2))
        s.click(key)
        s.wait_showing("slider", "Key")
        time.sleep(1.5)
        if s.tempo_button().name == tempo_before:
            failures.append(f"the click on the tempo slider left the tempo ({tempo_before})")
        if key_button().name != own_key:
            failures.append(f"the tempo slider's release moved the key: {own_key!r} "
                            f"became {key_button().name!r}")
    return sh.report(failures, "a tempo click before the key page leaves the key")


if __name__ == "__main__":
    sh.run(main)
