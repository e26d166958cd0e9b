"""Comping figures shared by the styles of this family: strums and block chords."""
from common import OFF, ON, Event, off, on

VOICES = ["m1", "m2", "m3", "m4", "m5"]
SECOND = ["q1", "q2", "q3", "q4", "q5"]


def block(start, length, voices=VOICES, velocity=0x6E, off_velocity=0, channel=1, rank=0):
    """All voices struck together and released together."""
    ev = []
    for i, v in enumerate(voices):
        ev.append(on(start, channel, v, velocity, rank=rank * 10 + i))
        ev.append(off(start + length, channel, v, off_velocity, rank=rank * 10 + i))
    return ev


def strum(first, release, steps, voices=VOICES, velocity=0x6E, off_velocity=0, channel=1,
          explicit=True, rank=0):
    """An upward strum: voices struck bottom to top at the given steps from `first`,
    all released together at `release` (absolute ticks)."""
    ev, t = [], first
    for i, v in enumerate(voices):
        if i:
            t += steps[i - 1]
        ev.append(on(t, channel, v, velocity, rank=rank * 10 + i, explicit=explicit))
        ev.append(off(release, channel, v, off_velocity, rank=rank * 10 + i))
    return ev


def filler(start, end, token="m1", channel=1, off_velocity=0):
    """A velocity-1 note that keeps time to the end of the entry."""
    return [on(start, channel, token, 1, rank=90), off(end, channel, token, off_velocity, rank=90)]
