"""Latin (JazzLatin): the straight-eighth Latin material of Latin/Swing played in
every section and chorus, with grooves for 3/8, 5/8 and 7/8 bars as well.

Comping: the Latin/Swing pre-set figures under keys without "p" (no "tran").
Bass: root-set groups; the low root for short chords, root and fifth (or
octave) as dotted quarters, root-fifth-octave in 3 + 3 + 2 eighths over a bar.
Drums: the Latin/Swing pre-set grooves without "p", and the x/8 bars.
"""
import latin_swing
from common import ROOT_GROUPS, Table, group_rows, note, r, silent, text
from latin_drums import eighths_grooves, latin_grooves

BASS = 2
Q_4ROOT5 = ("00 91 R24 64 85 50 81 R24 00 00 91 R2B 64 85 50 81 R2B 00 00 91 R30 64 83 60 81 R30 "
            "00")
Q_3ROOTB5 = "00 91 R24 64 85 50 81 R24 00 00 91 R2A 64 85 50 81 R2A 00"
Q_151ROOT = "00 91 R18 64 85 50 81 R18 00"
SECOND = {"root": 0x30, "root#5": 0x2C, "root5": 0x2B, "rootb5": 0x2A}


def comping(t):
    pre = Table()
    latin_swing.pre_comping(pre)
    for table, key, prov, x in pre.rows:
        if key.endswith("tran"):
            continue
        t.add(table, key[1:], x, prov)
    t.add("rhythms", "0", text(latin_swing.block(240, 3840, latin_swing.VOICES, 0x6E, 0, 1), 4080))
    t.add("rhythms", "0n", latin_swing.Q_0N, "quoted")


def bass(t):
    legato = latin_swing.legato
    t.extend(group_rows(ROOT_GROUPS))
    t.add("lines", "0", text(note(0, 3840, BASS, "R18", 0x64), 3840))
    for group, _ in ROOT_GROUPS:
        t.add("lines", "1" + group, legato([(0, "R18", 0x64)], 480))
        t.add("lines", "151" + group, Q_151ROOT, "quoted" if group == "root" else "authored")
        t.add("lines", "152" + group, Q_151ROOT)
        t.add("lines", "2" + group, legato([(0, "R24", 0x64)], 960))
        x = SECOND[group]
        three = legato([(0, "R24", 0x64), (720, r(x), 0x64)], 1440)
        t.add("lines", "3" + group, Q_3ROOTB5 if group == "rootb5" else three,
              "quoted" if group == "rootb5" else "authored")
        if group == "root":
            tails = [[(720, "R30")], [(720, "R30"), (1440, "R30")], [(720, "R30"), (1440, "R24")]]
        else:
            tails = [[(720, "R30")], [(720, r(x))], [(720, r(x)), (1440, "R30")],
                     [(720, r(x - 12)), (1440, "R24")]]
        for i, tail in enumerate(tails):
            entry = legato([(0, "R24", 0x64)] + [(s, tok, 0x64) for s, tok in tail], 1920)
            quoted = group == "root5" and i == 2
            t.add("lines", "4" + group, Q_4ROOT5 if quoted else entry,
                  "quoted" if quoted else "authored")
    for code, span in (("1", 480), ("151", 720), ("152", 720), ("2", 960), ("3", 1440),
                       ("4", 1920)):
        t.add("lines", code + "n", silent(span, BASS, "24"))


def build():
    t = Table()
    t.spans("rhythms", {"151": 960, "152": 480, "0": 4080, "0n": 1920})
    t.spans("lines", {"151": 720, "152": 720, "0": 3840})
    comping(t)
    bass(t)
    latin_grooves(t, "")
    eighths_grooves(t)
    return t
