"""Fingerings for fretted instruments, found by search over fret positions.

A fingering is one fret per string (None for a muted string, 0 for an open one). It is
playable when its fretted notes lie within four frets, and either at most four fingers
fret them, or one finger lies flat across strings (a barre: the index finger at the
lowest fret, or a finger at the highest fret over the top strings) and at most three
more fingers fret the rest.
"""

import itertools

GUITAR_TUNING = [40, 45, 50, 55, 59, 64]  # E2 A2 D3 G3 B3 E4, lowest string first
UKULELE_TUNING = [67, 60, 64, 69]  # G4 C4 E4 A4, the G string re-entrant
HIGHEST_WINDOW = 12  # the highest window of four frets starts at the twelfth fret
HIGHEST_POSITION = 12  # higher diagrams only repeat lower ones an octave up
SCORE_RANGE = 40  # fingerings this much worse than the best one are left out
DEFAULT_RANGE = 10  # the lowest position is the default: it must be this close to the best
SPAN_COST = {0: 0, 1: 0, 2: 4, 3: 20}  # a stretch over four frets is for strong hands
UKULELE_SPAN_COST = {0: 0, 1: 0, 2: 2, 3: 5}  # the ukulele's short frets stretch easily
FRET_SPAN = 4  # fretted notes lie within four consecutive frets
MAX_CHOICES = 6


def fretted(frets):
    return [f for f in frets if f]


def index_barre_cover(frets):
    """Strings the index finger covers lying flat at the lowest fret: the strings at that
    fret from the first to the last, none of those between open, muted or lower."""
    low = min(fretted(frets))
    at_low = [i for i, f in enumerate(frets) if f == low]
    if any(f is None or f < low for f in frets[at_low[0]:at_low[-1] + 1]):
        return 0
    return len(at_low)


def top_barre_cover(frets):
    """Strings one finger covers flat at the highest fret from the top string down, as in
    x32333, where the fingers behind it fret the bass strings."""
    high = max(fretted(frets))
    covered = 0
    for f in reversed(frets):
        if f != high:
            break
        covered += 1
    return covered


def needs_barre(frets):
    """(playable, barre used) under the finger rules of the module comment."""
    pressed = fretted(frets)
    if len(pressed) <= 4:
        return True, False
    for covered in (index_barre_cover(frets), top_barre_cover(frets)):
        if covered >= 2 and len(pressed) - covered + 1 <= 4:
            return True, True
    return False, False


def sounding(frets, tuning):
    return [tuning[i] + f for i, f in enumerate(frets) if f is not None]


def diagram_position(frets):
    """The diagram position: 0 with the nut for a shape that rings open strings or stays
    within the first three frets (F as 133211), else the lowest fretted fret."""
    pressed = fretted(frets)
    if not pressed or 0 in frets or max(pressed) <= 3:
        return 0
    return min(pressed)


def fret_code(frets, position):
    chars = []
    for f in frets:
        if f is None:
            chars.append("x")
        elif f == 0:
            chars.append("0")
        else:
            chars.append(str(f if position == 0 else f - position + 1))
    return "".join(chars)


def string_options(open_pitch, window, allowed):
    """Frets of one string in a window that sound an allowed pitch class, muted first."""
    options = [None]
    if window == 0 and open_pitch % 12 in allowed:
        options.append(0)
    first = max(window, 1)
    for f in range(first, first + FRET_SPAN):
        if (open_pitch + f) % 12 in allowed:
            options.append(f)
    return options


def score(frets, tuning, omitted):
    notes = sounding(frets, tuning)
    strings = len(notes)
    first = next(i for i, f in enumerate(frets) if f is not None)
    last = max(i for i, f in enumerate(frets) if f is not None)
    inner_mutes = sum(1 for f in frets[first:last + 1] if f is None)
    pressed = fretted(frets)
    span = (max(pressed) - min(pressed)) if pressed else 0
    _, barre = needs_barre(frets)
    # An open string right above a fretted bass note makes the hand mute nothing and
    # bend awkwardly; open shapes keep their open strings above the fretted ones.
    # (Not on the re-entrant ukulele, whose lowest string is no bass.)
    awkward = 0
    if len(tuning) > 4 and frets[first] and first + 1 < len(frets) and frets[first + 1] == 0:
        awkward = 6
    # A power chord sounds best on two or three strings, every other chord on all of them.
    useful = 3 if len({n % 12 for n in notes}) <= 2 else len(tuning)
    if useful == 3:
        awkward += 30 * inner_mutes  # and on neighbouring strings
    # Open strings belong with fingers near the nut; beside a fourth-fret note they
    # make a stretch no one plays.
    guitar = len(tuning) > 4
    if guitar and 0 in frets and pressed and max(pressed) >= 4:
        awkward += 25
    if not guitar:
        awkward += 10 * (len(frets) - strings)  # ukulele players strum all four strings
    return (10 * min(strings, useful) - 3 * max(0, strings - useful) - 8 * omitted
            - awkward - 6 * inner_mutes - (SPAN_COST if guitar else UKULELE_SPAN_COST)[span] - 1.5 * len(pressed)
            - (2 if barre else 0) - 0.8 * (min(pressed) if pressed else 0))


def find_fingerings(tuning, allowed, required, optional, basses=None, penalty=0):
    """Every playable fingering of a chord, each with its score.

    allowed: pitch classes that may sound; required: pitch classes that must sound;
    optional: the allowed pitch classes whose absence costs score; bass: the pitch class
    basses: the pitch classes one of which must be the lowest note (the root, the bass of
    a slash chord, or the third or seventh of a rootless shape), None for any.
    """
    found = {}
    for window in range(0, HIGHEST_WINDOW + 1):
        choices = [string_options(p, window, allowed) for p in tuning]
        for frets in itertools.product(*choices):
            notes = sounding(frets, tuning)
            if len(notes) < min(3, len(tuning)):
                continue
            classes = {n % 12 for n in notes}
            if not required <= classes:
                continue
            if basses is not None and min(notes) % 12 not in basses:
                continue
            pressed = fretted(frets)
            if pressed and max(pressed) - min(pressed) >= FRET_SPAN:
                continue
            if window > 0 and 0 in frets:
                continue
            playable, _ = needs_barre(list(frets))
            if not playable:
                continue
            omitted = len(optional - classes)
            found[frets] = score(list(frets), tuning, omitted) - penalty
    return found


def frets_order(frets):
    return tuple(-1 if f is None else f for f in frets)


def choose(found):
    """Up to MAX_CHOICES fingerings in table order (ascending position): the best one of
    each diagram position, the best positions kept, a shape that repeats one an octave
    lower left out."""
    best_per_position = {}
    for frets, value in found.items():
        position = diagram_position(frets)
        if position > HIGHEST_POSITION:
            continue
        current = best_per_position.get(position)
        if current is None or (value, frets_order(frets)) > (current[1], frets_order(current[0])):
            best_per_position[position] = (frets, value)
    ranked = sorted(best_per_position.items(), key=lambda item: (-item[1][1], item[0]))
    kept, codes = [], set()
    for position, (frets, value) in ranked:
        code = fret_code(frets, position)
        if code in codes and position >= 12:
            continue
        if value < ranked[0][1][1] - SCORE_RANGE:
            continue
        codes.add(code)
        kept.append((position, code))
        if len(kept) == MAX_CHOICES:
            break
    # The open shape is the one a beginner looks for; it stays whenever it is good.
    if 0 in best_per_position and all(position != 0 for position, _ in kept):
        frets, value = best_per_position[0]
        if value >= ranked[0][1][1] - DEFAULT_RANGE:
            kept = kept[:MAX_CHOICES - 1] + [(0, fret_code(frets, 0))]
    kept.sort()
    # Readers show the lowest position first: a weak shape there would be every
    # musician's first sight of the chord.
    values = {position: value for position, (_, value) in ranked}
    while len(kept) > 1 and values[kept[0][0]] < ranked[0][1][1] - DEFAULT_RANGE:
        kept.pop(0)
    return ["%d=%s" % (position, code) for position, code in kept]
