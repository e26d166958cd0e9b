"""Piano voicings as forms (semitone steps) and start key positions.

The keyboard has four octaves of white keys from C2 (MIDI 36) to B5 (MIDI 83). A key
position counts half white keys from that C: C 0, Db 1, D 2, Eb 3, E 4, F 6, ... B 12,
and each octave adds 14.

A form is shared by all twelve roots of a quality, so each voicing is built from
intervals above its lowest note and only its start moves with the root.
"""

LOWEST_KEY = 36
HIGHEST_KEY = 83
POSITION_OF_SEMITONE = [0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12]
ONE_HAND_LOWEST = (52, 63)  # the lowest note of a one-hand voicing lies in E3..Eb4
LEFT_HAND_ROOT = (36, 47)  # a left-hand root lies in C2..B2


def key_position(midi):
    octave, semitone = divmod(midi - LOWEST_KEY, 12)
    return 14 * octave + POSITION_OF_SEMITONE[semitone]


def close_voicing(pitch_classes, lowest):
    """Intervals above the lowest note of the close-position voicing that starts on
    `lowest` (a pitch class relative to the root)."""
    ordered = sorted((pc - lowest) % 12 for pc in pitch_classes)
    return ordered


def form_text(intervals):
    steps = [b - a for a, b in zip(intervals, intervals[1:])]
    return "-".join(str(s) for s in steps)


def place(first_pitch_class, low, high):
    """The MIDI note of a pitch class inside [low, high] (a range of twelve keys)."""
    for midi in range(low, high + 1):
        if midi % 12 == first_pitch_class:
            return midi
    raise ValueError("no such note in range")


def one_hand(root, tones):
    """(forms, starts) of a chord: its close voicing and every inversion of it."""
    forms, starts = [], []
    for lowest in sorted(tones):
        intervals = close_voicing(tones, lowest)
        forms.append(form_text(intervals))
        starts.append(key_position(place((root + lowest) % 12, *ONE_HAND_LOWEST)))
    return forms, starts


def right_hand_tones(allowed, required, left_has_fifth):
    tones = set(allowed) - {0}
    if left_has_fifth:
        tones.discard(7)
    for extra in (0, 7):
        if len(tones) < 3 and extra in allowed:
            tones.add(extra)
    optional = sorted(set(allowed) - set(required))
    while len(tones) > 4 and optional:
        tones.discard(optional.pop(0))
    return tones


def two_hands(bass, allowed, required):
    """Forms of a two-hand voicing over the bass interval `bass` (0 for the root):
    the left hand plays the bass (and the fifth above a root), the right hand a close
    voicing of the upper tones an octave and more above, in each of its inversions."""
    left = [0]
    if bass == 0 and 7 in allowed:
        left.append(7)
    tones = right_hand_tones(allowed, required, len(left) > 1) if bass == 0 else set(allowed)
    forms = []
    for lowest in sorted(tones):
        upper = close_voicing(tones, lowest)
        gap = 12 + (lowest - bass) % 12  # right hand starts between one and two octaves up
        intervals = left + [gap + i for i in upper]
        forms.append(form_text(intervals))
    return forms


def left_hand_start(root, bass, forms):
    """Start position of every two-hand form: the bass in C2..B2, raised no further."""
    midi = place((root + bass) % 12, *LEFT_HAND_ROOT)
    for form in forms:
        if midi + sum(int(s) for s in form.split("-")) > HIGHEST_KEY:
            raise ValueError("voicing runs off the keyboard")
    return key_position(midi)
