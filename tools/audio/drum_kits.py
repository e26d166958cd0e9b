#!/usr/bin/env python3
"""Writes the drum kit of every style for the General MIDI banks we ship.

usage: drum_kits.py [OUTPUT]      default: resources/audio/drum_kits.json
       drum_kits.py --check [TABLE] exits 1 when the committed table differs

The styles' drum tables were written for a bank whose kits put other sounds on
some notes than a General MIDI kit does: brush swirls and taps on the floor and
high toms, a ride on the high bongo, a hi-hat on the crash, a backbeat on the
China cymbal. Played literally by a GM kit they become toms, bongos and crashes.
Here each style names the kit a drummer of that style plays and, for every note
its tables write, what the note stands for; the note the GM kit plays follows
from that. The program applies the kit (a program change on channel 10) and the
notes when it plays, renders or exports a file for a GM bank.

Both shipped banks (FluidR3 GM, TimGM6mb) have the GM kits Standard 0, Room 8,
Power 16, Electronic 24, TR-808 25, Jazz 32, Brush 40 and Orchestra 48; in the
Brush kit 38 is a brush tap, 39 a brush slap and 40 a brush swirl, the rest as
in the Standard kit. tools/audio/check_drum_kits.py plays each style and checks
the sounds against the meanings below, in both banks.

Rules a drummer would give (the choices per family):
- Swing, bebop, Latin jazz and the trad styles: the Jazz kit (a small, open-tuned
  kit with a ride that speaks); the ride figure on the ride, the foot hi-hat on 2
  and 4, the snare and toms for comping and fills.
- Ballads, slow swing, long notes, gypsy jazz and the country train beat: the
  Brush kit; what the tables play on every beat is the swirl, the accents are
  taps, the off-beat ornaments slaps.
- Cuban and Brazilian styles and the soft pop styles: the Standard kit with the
  GM hand percussion, which the tables already name.
- Rock, shuffle and slow rock: the Room kit (a live, bigger kit sound).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "resources", "audio", "drum_kits.json")

KITS = {"Standard": 0, "Room": 8, "Power": 16, "Jazz": 32, "Brush": 40}

# What a sound is, for the checker: each meaning's family, and the GM note that
# plays it in the Standard/Jazz/Room kits and in the Brush kit.
MEANINGS = {
    "kick": ("kick", None),
    "feathered kick": ("kick", None),
    "brushed cymbal": ("cymbal", None),
    "side stick": ("stick", 37),
    "snare": ("snare", None),
    "backbeat snare": ("snare", 38),
    "brush tap": ("brush", 38),
    "brush slap": ("brush", 39),
    "brush swirl": ("brush", 40),
    "hand clap": ("clap", 39),
    "closed hi-hat": ("hi-hat", 42),
    "foot hi-hat": ("hi-hat", 44),
    "open hi-hat": ("hi-hat", 46),
    "ride": ("cymbal", 51),
    "ride bell": ("cymbal", 53),
    "second ride": ("cymbal", 59),
    "crash": ("cymbal", None),
    "splash": ("cymbal", 55),
    "china": ("cymbal", 52),
    "tom": ("tom", None),
    "cowbell": ("bell", 56),
    "tambourine": ("shaker", 54),
    "shaker": ("shaker", 70),
    "cabasa": ("shaker", 69),
    "conga": ("hand drum", None),
    "bongo": ("hand drum", None),
    "timbale": ("hand drum", None),
    "guiro": ("scraper", None),
    "claves": ("wood", 75),
    "vibraslap": ("effect", 58),
}

# The meaning of each note, shared by most styles of a family; a style lists only
# where it differs. Notes a style never plays are harmless here.
JAZZ = {35: "kick", 36: "kick", 37: "side stick", 38: "snare", 42: "closed hi-hat",
        43: "tom", 44: "foot hi-hat", 45: "tom", 46: "open hi-hat", 49: "crash",
        51: "ride", 53: "ride bell", 55: "splash", 57: "crash", 59: "second ride",
        60: "ride"}
BRUSH = {**JAZZ, 35: "feathered kick", 36: "feathered kick", 39: "brush slap",
         41: "brush swirl", 50: "brush tap", 38: "brush tap", 49: "brushed cymbal",
         57: "brushed cymbal"}
POP = {35: "kick", 36: "kick", 37: "side stick", 38: "snare", 40: "snare",
       42: "closed hi-hat", 44: "foot hi-hat", 46: "open hi-hat", 47: "tom", 48: "tom",
       49: "crash", 51: "ride", 53: "ride bell", 54: "tambourine", 57: "crash",
       65: "timbale", 66: "timbale", 69: "cabasa", 70: "shaker"}
LATIN = {35: "kick", 36: "kick", 37: "side stick", 38: "snare", 42: "closed hi-hat",
         43: "tom", 44: "foot hi-hat", 45: "tom", 46: "open hi-hat", 49: "crash",
         51: "ride", 55: "splash", 56: "cowbell", 57: "crash", 61: "bongo", 62: "conga",
         63: "conga", 64: "conga", 65: "timbale", 66: "timbale", 69: "cabasa",
         70: "shaker", 73: "guiro", 74: "guiro", 75: "claves"}

STYLES = {
    # class name: (kit, meanings)
    "JazzAfro128": ("Jazz", JAZZ),
    "JazzBalladDoubleTimeFeel": ("Brush", BRUSH),
    "JazzBalladEven": ("Brush", BRUSH),
    "JazzBalladMelodic": ("Brush", BRUSH),
    "JazzBalladSwing": ("Brush", BRUSH),
    "JazzBlueNote": ("Jazz", JAZZ),
    "JazzBossaNova": ("Jazz", JAZZ),
    "JazzDooDooCats": ("Jazz", JAZZ),
    "JazzDoubleTimeSwing": ("Jazz", JAZZ),
    "JazzEven8ths": ("Jazz", JAZZ),
    "JazzEven8thsOpen": ("Jazz", JAZZ),
    # The sixteenth figure on the bongo note is a hi-hat; the high tom fills.
    "JazzEven16ths": ("Jazz", {**JAZZ, 60: "closed hi-hat", 50: "tom"}),
    "JazzGuitarTrio": ("Jazz", JAZZ),
    "JazzGypsyJazz": ("Brush", BRUSH),
    "JazzLatin": ("Jazz", JAZZ),
    "JazzLatinSwing": ("Jazz", JAZZ),
    "JazzLongNotes": ("Brush", BRUSH),
    "JazzMediumSwing": ("Jazz", JAZZ),
    "JazzMediumUpSwing": ("Jazz", JAZZ),
    # Now and then the drummer answers on the electric snare.
    "JazzMediumUpSwing2": ("Jazz", {**JAZZ, 40: "snare"}),
    "JazzNewOrleansSwing": ("Jazz", JAZZ),
    "JazzSecondLine": ("Jazz", JAZZ),
    "JazzSlowSwing": ("Brush", BRUSH),
    "JazzSwingTwoFour": ("Jazz", JAZZ),
    "JazzTradJazz": ("Jazz", {**JAZZ, 58: "vibraslap"}),
    "JazzUpTempoSwing": ("Jazz", JAZZ),
    "JazzUpTempoSwing2": ("Jazz", JAZZ),
    "LatinArgentinaTango": ("Standard", LATIN),
    "LatinBrazilBossaAcoustic": ("Standard", LATIN),
    "LatinBrazilBossaElectric": ("Standard", LATIN),
    "LatinBrazilSamba": ("Standard", LATIN),
    "LatinCubaBolero": ("Standard", LATIN),
    # The cha-cha-cha bell on every beat, and the son's bongo bell.
    "LatinCubaChaChaCha": ("Standard", {**LATIN, 55: "cowbell"}),
    "LatinCubaSonMontuno23": ("Standard", {**LATIN, 55: "cowbell"}),
    "LatinCubaSonMontuno32": ("Standard", {**LATIN, 55: "cowbell"}),
    "PopBluegrass": ("Standard", POP),
    # The Bluegrass layer plays no kit.
    "PopBluegrassAcc": ("Standard", {}),
    # A train beat with brushes: taps in eighths, a swirl and a slap on the beat.
    "PopCountry": ("Brush", BRUSH),
    # Sixteenths on a shaker over the hi-hat, claps doubling the backbeat.
    "PopDisco": ("Standard", {**POP, 49: "tambourine", 52: "hand clap"}),
    "PopFunk": ("Standard", POP),
    # The eighths on the crash note are the hi-hat.
    "PopReggae": ("Standard", {**POP, 49: "closed hi-hat"}),
    "PopRnB": ("Standard", POP),
    "PopRock": ("Room", POP),
    "PopRock128": ("Room", {**POP, 49: "closed hi-hat"}),
    "PopShuffle": ("Room", {**POP, 49: "closed hi-hat"}),
    "PopSlowRock": ("Room", POP),
    "PopSmooth": ("Standard", {**POP, 49: "closed hi-hat"}),
    # The backbeat sits on the China note.
    "PopSoul": ("Standard", {**POP, 52: "backbeat snare"}),
}


# How hard a sound is played against its table velocity. With brushes the bass
# drum is feathered and the cymbals are swept, far under a stick kit's; the GM
# Brush kit's swirls, slaps and taps are recorded soft, its kick and cymbals not.
VELOCITY_SCALE = {"feathered kick": 0.6, "brushed cymbal": 0.6, "brush swirl": 1.6,
                  "brush slap": 1.3, "brush tap": 1.2}


def target(kit, note, meaning):
    """The GM note that plays `meaning` for a table note in that kit."""
    family, gm = MEANINGS[meaning]
    if kit != "Brush" and family == "brush":
        raise ValueError(f"{meaning} needs the Brush kit")
    return note if gm is None else gm


def display_names():
    """{class name: "Pack-Name"} from the style catalogue."""
    path = os.path.join(HERE, "..", "..", "src", "styles", "data", "styles.json")
    with open(path, encoding="utf-8") as f:
        return {s["className"]: f'{s["pack"]}-{s["name"]}' for s in json.load(f)}


def table():
    out = {}
    names = display_names()
    missing = sorted(set(names) - set(STYLES))
    if missing:
        raise SystemExit(f"styles without a kit: {missing}")
    for name, (kit, meanings) in sorted(STYLES.items()):
        notes = {str(n): target(kit, n, m) for n, m in meanings.items()}
        means = {str(n): m for n, m in meanings.items()}
        velocity = {str(n): VELOCITY_SCALE[m] for n, m in meanings.items() if m in VELOCITY_SCALE}
        out[name] = {"name": names.get(name, ""), "kit": KITS[kit], "kitName": kit,
                     "notes": notes, "means": means, "velocity": velocity}
    return {"comment": "Written by tools/audio/drum_kits.py: per style the General MIDI kit "
                       "(program on channel 10), the note each table note plays in it, what it means, and "
                       "the scale of its velocity where the kit's sound needs one.",
            "styles": out}


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    args = args[1:] if check else args
    path = args[0] if args else DEFAULT_OUT
    text = json.dumps(table(), indent=1, sort_keys=True) + "\n"
    if check:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{path} is not what tools/audio/drum_kits.py writes: run it")
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
