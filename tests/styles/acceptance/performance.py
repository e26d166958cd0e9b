"""What a generated file must hold, worked out from an acceptance chart alone: the
bars the band plays in order (count-in, every chorus, the closing bar), each with
its start tick, length, meter as the file writes it, section position and the
chords with the tick at which each starts.
"""
TPQ = 480
DOUBLE_TIME = "JazzDoubleTimeSwing"


def written_meter(meter, swing):
    """The meter a bar plays in: 2/2 and 3/2 always, 6/8, 9/8 and 12/8 in swing styles."""
    meter = {"22": "44", "32": "64"}.get(meter, meter)
    if swing:
        meter = {"68": "24", "98": "34", "12": "44"}.get(meter, meter)
    return meter


def meter_ticks(meter):
    num = 12 if meter == "12" else int(meter[0])
    return num * (TPQ // 2 if meter.endswith("8") or meter == "12" else TPQ)


def count_in_ticks(setting, first_meter, tempo):
    """COUNT_IN_BARS: 0 one bar, 1 two bars, 2 two bars above 140 bpm, 3 the pickup only."""
    if setting == 3:
        return TPQ
    bars = 2 if setting == 1 or (setting == 2 and tempo > 140) else 1
    return bars * meter_ticks(first_meter)


class PlayedBar:
    def __init__(self, start, ticks, meter, kind, chords, chorus):
        self.start, self.ticks, self.meter, self.kind = start, ticks, meter, kind
        self.chords = chords  # [(start tick, charts.Chord)]
        self.chorus = chorus

    @property
    def end(self):
        return self.start + self.ticks


def chord_starts(bar, start, scale):
    """Start ticks of the chart chords of a bar: cells are beats in 4/4 and 3/4 and in
    two-chord 2/4 bars; any other bar holds a single chord."""
    out, beat = [], 0
    for chord in bar.chords:
        out.append((start + beat * TPQ * scale, chord))
        beat += chord.beats if bar.meter in ("44", "34") else 1
    return out


def performance(chart, record, choruses, count_in_setting, tempo):
    """(count-in ticks, played bars) of one generation; bars exclude the closing bar."""
    swing = record["isSwing"]
    double = record["className"] == DOUBLE_TIME
    form = chart.unfolded()
    first_meter = written_meter(form[0].meter, swing)
    now = count_in_ticks(count_in_setting, first_meter, tempo)
    count_in = now
    played = []
    for chorus in range(choruses):
        for b in form:
            meter = written_meter(b.meter, swing)
            ticks = meter_ticks(meter)
            chords = chord_starts(b, now, 2 if double else 1)
            if double:
                # Each bar becomes two bars of doubled note values.
                h1_kind = "first" if b.kind == "first" else "middle"
                h2_kind = "middle" if b.kind == "first" else b.kind
                played.append(PlayedBar(now, ticks, meter, h1_kind,
                                        [c for c in chords if c[0] < now + ticks], chorus))
                played.append(PlayedBar(now + ticks, ticks, meter, h2_kind,
                                        [c for c in chords if c[0] >= now + ticks], chorus))
                now += 2 * ticks
            else:
                played.append(PlayedBar(now, ticks, meter, b.kind, chords, chorus))
                now += ticks
    return count_in, played


def refusal(chart, record):
    """The error key a style must answer a chart with, or None when it plays it."""
    meters = {b.meter for b in chart.bars}
    if record["isSwing"] and meters & {"38", "58", "78"}:
        return "PLAYER_CANNOT_PLAY_X8_ERROR"
    if record["className"] == DOUBLE_TIME and meters - {"44", "22"}:
        return "PLAYER_DOUBLE_TIME_ERROR"
    return None
