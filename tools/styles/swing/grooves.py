"""Ride-cymbal swing grooves.

The plain groove (4/4): ride on every beat, beats 1 and 3 ringing a beat,
beats 2 and 4 cut at the swung upbeat where a 160-tick skip stroke follows
(ticks 800 and 1760); pedal hi-hat on 2 and 4; a feathered bass drum on every
beat. Two and three beats are its first beats. Every variant keeps the ride
on the beats and the hi-hat on 2 and 4, so each bar says where the time is.

Variants are a short list of changes to the plain groove:
- ("snare", tick, velocity): a 160-tick snare comp stroke;
- ("kick", tick, velocity): an accented bass drum of 160 ticks, which takes the
  place of that beat's feathered one;
- ("noskip", tick): the ride skip at 800 or 1760 left out, the beat note
  before it ringing 480;
- ("hold", tick, length): the ride stroke at `tick` rings `length`, the
  strokes under it left out;
- ("crash", tick, velocity, length) and ("note", tick, note, velocity, length)
  for crashes, toms and hi-hat colours;
- ("floor", tick, velocity, length): a floor-tom stroke in place of the beat's
  own; ("clap", tick, velocity): a 160-tick hand clap.
"""

from midi_text import drum_bar

KICK, SNARE, CLAP, FLOOR, HAT, PEDAL, OPEN, LTOM, HTOM, CRASH, RIDE, CRASH2 = (
    0x23, 0x26, 0x27, 0x29, 0x2A, 0x2C, 0x2E, 0x2D, 0x2B, 0x31, 0x33, 0x39)

RIDE_VELOCITIES = [0x4E, 0x55, 0x4D, 0x4F, 0x57, 0x4F]


def ride_strokes(beats, velocities=RIDE_VELOCITIES, note=RIDE):
    out, v = [], iter(velocities * 2)
    for b in range(beats):
        t = b * 480
        if b % 2 == 0:
            out.append([t, 480, note, next(v)])
        else:
            out.append([t, 320, note, next(v)])
            out.append([t + 320, 160, note, next(v)])
    return out


class Groove:
    def __init__(self, beats, kick=0x1C, pedal=0x40, pedal_length=480, floor=None):
        self.beats = beats
        self.ride = ride_strokes(beats)
        self.kicks = {b: [b * 480, 480, KICK, kick] for b in range(beats)}
        self.floor = {}
        if floor:
            self.floor = {b: [b * 480, 480, FLOOR, floor[b % len(floor)]] for b in range(beats)}
        self.pedal = {b: [b * 480, pedal_length, PEDAL, pedal] for b in range(1, beats, 2)}
        self.extra = []

    def apply(self, changes):
        for change in changes:
            kind = change[0]
            if kind == "snare":
                self.extra.append([change[1], 160, SNARE, change[2]])
            elif kind == "kick":
                length = change[3] if len(change) > 3 else 160
                for b in range(change[1] // 480, (change[1] + length - 1) // 480 + 1):
                    self.kicks.pop(b, None)
                self.extra.append([change[1], length, KICK, change[2]])
            elif kind == "floor":
                at, velocity, length = change[1], change[2], change[3]
                self.floor = {b: f for b, f in self.floor.items()
                              if not (f[0] < at + length and at < f[0] + f[1])}
                self.floor[("fill", at)] = [at, length, FLOOR, velocity]
            elif kind == "clap":
                self.extra.append([change[1], 160, CLAP, change[2]])
            elif kind == "nokick":
                self.kicks.pop(change[1] // 480, None)
            elif kind == "hold":
                # the ride rings from `tick` for `length`, the strokes under it left out
                at, length = change[1], change[2]
                self.ride = [s for s in self.ride if not at < s[0] < at + length]
                for s in self.ride:
                    if s[0] == at:
                        s[1] = length
            elif kind == "noskip":
                self.ride = [s for s in self.ride if s[0] != change[1]]
                for s in self.ride:
                    if s[0] == change[1] - 320:
                        s[1] = 480
            elif kind == "crash":
                self.extra.append([change[1], change[3], CRASH, change[2]])
            elif kind == "ride":
                for s in self.ride:
                    if s[0] == change[1]:
                        s[3] = change[2]
            elif kind == "noride":
                self.ride = [s for s in self.ride if s[0] != change[1]]
            elif kind == "nopedal":
                self.pedal.pop(change[1] // 480, None)
            elif kind == "silentone":
                self.ride = [s for s in self.ride if s[0] >= 480]
                self.kicks[0] = [0, 480, KICK, 0x01]
            elif kind == "note":
                self.extra.append([change[1], change[4], change[2], change[3]])
            else:
                raise ValueError(kind)
        return self

    def text(self):
        strokes = self.ride + list(self.kicks.values()) + list(self.floor.values())
        strokes += list(self.pedal.values()) + self.extra
        return drum_bar([tuple(s) for s in strokes], self.beats * 480)


def groove(beats, changes=(), **kw):
    return Groove(beats, **kw).apply(changes).text()
