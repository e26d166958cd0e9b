"""Smooth: a soft ballad groove, piano with strings over a swung-sixteenth
bass and kit (each eighth split 160 + 80).

Harmony: the voicing rolled from the top down (m5 to m1, a tick apart) at 102
and held; alternatives move to a second voicing (q5 to q1) on a later beat or
the last eighth, strike the first voicing softer before such a change, or
strike upper voicing notes again one by one late in the chord (85 to 96).
Bass (127): the root R24 for 400 ticks and again on the swung sixteenth before
beat 2, the octave on the "and" of 2; four-beat lines of the plain set go on
with a short octave at tick 1200, the group tone at 1440 (the fifth, or the
octave for "root") and the root at 1600, some with a ghost note (96) on beat 3
on the group tone or an octave above it; the "p" set holds the octave from the
"and" of 2. Drums: ride doubled by a soft crash on every swung sixteenth, kick
at 0, 400, 720, 1200 and 1600 of a 4/4 bar, both snares on 2 and 4 and softer
on the bar's last swung sixteenth, tambourine with the backbeat; the "p" set
keeps the soft crash alone and drops the tambourine; "last" bars play the
"middle" groove; "first" bars add a crash.
"""
from midi_text import CODES, E, Q, Table, code_ticks, drums, silent, text

GROUPS = ["root", "root#5", "root5", "rootb5"]
TONE = {"root": ("R30", "R3C"), "root5": ("R2B", "R37"), "root#5": ("R2C", "R38"),
        "rootb5": ("R2A", "R36")}


def strikes_text(strikes, length):
    """(at, voice, velocity): a voice rings until it is struck again; a change
    of voicing letter lets go of the whole first voicing."""
    strikes = sorted(strikes, key=lambda s: s[0])
    notes = []
    for i, (at, voice, vel) in enumerate(strikes):
        ends = [s[0] for s in strikes[i + 1:] if s[1] == voice or (s[1][0] != voice[0] and
                                                                  s[0] - at > 4)]
        end = ends[0] if ends else length
        notes.append((at, end - at, voice, vel))
    return text(notes, length, 1, filler=None, running=True, offs_by_note=True)


def roll(at, letter="m", vel=0x66):
    return [(at + i, "%s%d" % (letter, v), vel) for i, v in enumerate([5, 4, 3, 2, 1])]


def figure(length, first_vel=0x66, moves=()):
    strikes = roll(0, "m", first_vel)
    for at, what, vel in moves:
        if what == "q":
            strikes += roll(at, "q", vel)
        else:
            strikes.append((at, what, vel))
    return strikes_text(strikes, length)


QUOTED_4_2 = ("00 90 m5 66 01 90 m4 66 01 90 m3 66 01 90 m2 66 01 90 m1 66 87 36 80 m1 00 00 m2 00 "
              "00 m3 00 00 m4 00 00 m5 00 04 90 q5 61 01 90 q4 61 01 90 q3 61 01 90 q2 61 01 90 q1 "
              "61 87 3E 80 q1 00 00 q2 00 00 q3 00 00 q4 00 00 q5 00")


def rhythms(t):
    t.add("rhythms", "0", text([(at, 3864 - at, "m%d" % v, 0x66) for at, v in
                                zip([0, 5, 11, 19, 24], [5, 4, 3, 2, 1])], 3864, 1, filler=None,
                               running=True, offs_by_note=True))
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    t.quoted("rhythms", "1", figure(480))
    t.add("rhythms", "2", [figure(960)] * 3 + [
        figure(960, 0x5E, [(480, "q", 0x66)]),
        figure(960, 0x66, [(720, "m4", 0x55), (840, "m5", 0x5A)])])
    t.add("rhythms", "3", [figure(1440), figure(1440, 0x66, [(720, "q", 0x61)]),
                           figure(1440, 0x60, [(960, "q", 0x66)]),
                           figure(1440, 0x66, [(960, "m3", 0x55), (1080, "m4", 0x5A),
                                               (1200, "m5", 0x60)])])
    four = [figure(1920)] * 2 + [QUOTED_4_2] + [
        figure(1920, 0x66, [(480, "q", 0x66)]),
        figure(1920, 0x60, [(1440, "q", 0x66)]),
        figure(1920, 0x66, [(1680, "q", 0x61)]),
        figure(1920, 0x66, [(1440, "m4", 0x5A), (1560, "m5", 0x60)])]
    t.add("rhythms", "4", four)
    for code in ["151", "152"]:
        t.add("rhythms", code, figure(720))
    for code in CODES:
        t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.quote({("rhythms", "4"): [2]})


def line(notes, length):
    return text([(s, d, n, v) for s, d, n, v in notes], length, 2, "24")


HEAD = [(0, 400, "R24", 0x7F), (400, 80, "R24", 0x7F)]


def lines(t):
    t.add("lines", "0", line([(0, 3840, "R18", 0x64)], 3840))
    for prefix in ["", "p"]:
        for code in CODES:
            for group in GROUPS:
                key = prefix + code + group
                tone, high = TONE[group]
                if code == "1":
                    t.add("lines", key, line([(0, 480, "R18" if prefix else "R24", 0x7F)], 480))
                elif code in ("151", "152"):
                    t.add("lines", key, line([(0, 720, "R24", 0x7F)], 720))
                elif code == "2":
                    t.add("lines", key, line(HEAD + [(720, 240, "R30", 0x7F)], 960))
                elif code == "3":
                    t.add("lines", key, line(HEAD + [(720, 480, "R30", 0x7F),
                                                     (1200, 80, "R24", 0x7F)], 1440))
                elif prefix:
                    t.add("lines", key, line(HEAD + [(720, 1200, "R30", 0x7F)], 1920))
                else:
                    tail = [(1200, 80, "R30", 0x7F), (1440, 160, tone, 0x7F), (1600, 320, "R24", 0x7F)]
                    plain = line(HEAD + [(720, 480, "R30", 0x7F)] + tail, 1920)
                    ghost = line(HEAD + [(720, 240, "R30", 0x7F), (960, 240, tone, 0x60)] + tail, 1920)
                    octave = line(HEAD + [(720, 240, "R30", 0x7F), (960, 240, high, 0x60)] + tail,
                                  1920)
                    if group == "root5":
                        t.add("lines", key, [plain, plain, ghost, octave])
                    elif group == "root":
                        t.add("lines", key, [plain, plain, octave])
                    else:
                        t.add("lines", key, [plain, ghost, octave])
        for code in CODES:
            t.add("lines", prefix + code + "n", silent(code_ticks(code), 2, "24"))
    t.quote({("lines", "2root"): [0], ("lines", "4root5"): [0], ("lines", "p4root5"): [0]})


QUOTED_GROOVES = {
    "p24middle": "00 99 24 7F 00 31 1E 81 20 89 31 00 00 99 31 1E 00 89 24 00 50 89 31 00 00 99 31 "
                 "1E 81 20 89 31 00 00 99 24 7F 00 31 1E 50 89 31 00 00 99 26 6E 00 28 6E 00 31 1E "
                 "50 89 24 00 50 89 31 00 00 99 31 1E 00 89 26 00 00 28 00 50 89 31 00 00 99 24 7F "
                 "00 31 1E 81 20 89 31 00 00 99 31 1E 00 89 24 00 50 89 31 00",
    "p44middle": "00 99 24 7F 00 31 1E 81 20 89 31 00 00 99 31 1E 00 89 24 00 50 89 31 00 00 99 31 "
                 "1E 81 20 89 31 00 00 99 24 7F 00 31 1E 50 89 31 00 00 99 26 6E 00 28 6E 00 31 1E "
                 "50 89 24 00 50 89 31 00 00 99 31 1E 00 89 26 00 00 28 00 50 89 31 00 00 99 24 7F "
                 "00 31 1E 81 20 89 31 00 00 99 31 1E 00 89 24 00 50 89 31 00 00 99 31 1E 81 20 89 "
                 "31 00 00 99 31 1E 50 89 31 00 00 99 24 7F 00 31 1E 81 20 89 31 00 00 99 31 1E 00 "
                 "89 24 00 50 89 31 00 00 99 26 6E 00 28 6E 00 31 1E 81 20 89 31 00 00 99 24 7F 00 "
                 "31 1E 00 89 26 00 00 28 00 50 89 31 00 00 99 31 1E 50 89 24 00 50 89 31 00 00 99 "
                 "26 5A 00 28 5A 00 31 1E 50 89 31 00 00 26 00 00 28 00",
}
SWUNG = [(0, 160), (160, 80), (240, 160), (400, 80)]


def groove(meter, kind, pre):
    length = int(meter[0]) * (E if meter.endswith("8") else Q)
    hits = []
    for b in range(0, length, Q):
        for off, d in SWUNG:
            if b + off < length:
                if pre:
                    hits.append((b + off, d, "31", 0x1E))
                else:
                    hits += [(b + off, d, "33", 0x28), (b + off, d, "31", 0x14)]
    kicks = [k for k in (0, 400, 720, 1200, 1600) if k < length]
    hits += [(k, min(160, length - k), "24", 0x7F) for k in kicks]
    backbeats = [s for s in (480, 1440) if s + 160 <= length]
    for s in backbeats:
        hits += [(s, 160, "26", 0x6E), (s, 160, "28", 0x6E)]
        if not pre:
            hits.append((s, 160, "36", 0x28))
    if length >= 1200 and length - 80 not in backbeats:
        hits += [(length - 80, 80, "26", 0x5A), (length - 80, 80, "28", 0x5A)]
    if kind == "first":
        hits.append((0, length, "39", 0x28 if pre else 0x32))
    return drums(hits, length)


def grooves(t):
    for pre in [False, True]:
        p = "p" if pre else ""
        for meter in ["44", "34", "24", "78", "58", "38"]:
            for kind in ["first", "middle", "last"]:
                source = p + meter + ("middle" if kind == "last" else kind)
                if source in QUOTED_GROOVES:
                    t.add("grooves", p + meter + kind, QUOTED_GROOVES[source],
                          "quoted" if kind == "middle" else "authored")
                else:
                    t.add("grooves", p + meter + kind, groove(meter, kind, pre))


def table(groups):
    t = Table()
    rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    lines(t)
    grooves(t)
    return t
