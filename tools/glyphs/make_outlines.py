#!/usr/bin/python3
"""Writes the chart glyph artwork: src/glyphs/data/roots.json and components.json.

Run from the repository root with Debian's Python:  /usr/bin/python3 tools/glyphs/make_outlines.py
Output is deterministic for the same font files. With --check it writes nothing and fails
when a committed file differs from what it would write.

Sources and rules:
- The standard set draws the letters, digits and word letters from DejaVu Sans Condensed
  Bold (fonts-dejavu-extra; Bitstream Vera licence with the DejaVu changes in the public
  domain, which allows derived outlines; the notice travels in the data files), each fitted
  into the extents the chart layout fixes for it.
- The hand-written set draws them from Humor Sans (fonts-humor-sans, SIL Open Font Licence
  1.1, which allows derived outlines when the licence goes with them), emboldened so that
  the strokes hold up at phone size.
- Figures of straight edges whose corners the layout fixes (the standard E, F, A, slash,
  plus, digits 1, 4, 7, 11, the major triangle, the sharp's centre) are written from those
  corners; rings, triangles and signs the fonts lack are built geometrically here, and
  their hand-written forms bow every straight edge a little.
- Outlines run counter-clockwise on screen (y down) and counters clockwise, so the
  non-zero rule leaves counters empty.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
import ttf  # noqa: E402

STANDARD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
HAND_FONT = "/usr/share/fonts/truetype/humor-sans/Humor-Sans.ttf"
NOTICE = {
    "standard": "Letter and digit outlines derived from DejaVu Sans Condensed Bold. "
                "Fonts are (c) Bitstream (see below). DejaVu changes are in public domain. "
                "Bitstream Vera Fonts Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. "
                "Permission is hereby granted to modify the Font Software provided that the "
                "modified fonts are not named Bitstream Vera or DejaVu.",
    "hand": "Letter and digit outlines derived from Humor Sans, Copyright (c) 2009, Michael "
            "Ciuffo, with Reserved Font Name Humor-Sans; licensed under the SIL Open Font "
            "License, Version 1.1 (http://scripts.sil.org/OFL). The derived outlines are "
            "licensed under the same licence.",
}

std_font = ttf.Font(STANDARD_FONT)
hand_font = ttf.Font(HAND_FONT)
HAND_WEIGHT = 22  # font units added around each hand-written stroke (of 1024 a em)
# The hand-written font is drawn as dense polylines: points closer than this (font units)
# to the line through their neighbours add nothing visible at chart sizes (under a pixel
# at four times phone size) but cost every fill.
HAND_SMOOTHING = 4.0


def char_contours(ch, hand):
    font = hand_font if hand else std_font
    cs = [g.transform(c, lambda p: (p[0], -p[1])) for c in font.contours(ch)]
    if hand:
        # A true offset (edges moved out, corners mitred or rounded, the loops of short
        # edges cut): moving each point along its neighbours' normal instead cut notches
        # into the corners.
        cs = [g.simplify(g.offset_polygon(c, HAND_WEIGHT), HAND_SMOOTHING) for c in cs]
        for c in cs:
            if g.reversed_loops(c):
                raise SystemExit("notch in the hand-written %r at %s" % (ch, g.reversed_loops(c)[0]))
    return normalise(cs)


def normalise(cs):
    """Largest contour first and counter-clockwise; the others clockwise, top first."""
    cs = sorted(cs, key=lambda c: -abs(g.signed_area(c)))
    outline, counters = cs[0], cs[1:]
    counters.sort(key=lambda c: g.bbox([c])[1])
    return [g.orient(outline, False)] + [g.orient(c, True) for c in counters]


def word(text, hand, gap=0.06):
    """Letters of a word side by side on one baseline, as groups of contours."""
    groups, x = [], 0.0
    for ch in text:
        cs = char_contours(ch, hand)
        x0, _, x1, _ = g.bbox(cs)
        shift = x - x0
        groups.append([g.transform(c, lambda p, s=shift: (p[0] + s, p[1])) for c in cs])
        x += (x1 - x0) + gap * (hand_font if hand else std_font).units_per_em
    return groups


def fit_groups(groups, box):
    flat = [c for grp in groups for c in grp]
    src = g.bbox(flat)
    return g.fit(flat, box, src)


def hand_polygon(points, amount, seed):
    return g.bow(g.polygon(points), amount, seed)


# ---- frame-relative glyphs (fractions of the root frame) ----

STD_E = [(0.10547, 0.25298), (0.58984, 0.25298), (0.58984, 0.37202), (0.21484, 0.37202),
         (0.21484, 0.55655), (0.55859, 0.55655), (0.55859, 0.65774), (0.21484, 0.65774),
         (0.21484, 0.87798), (0.58984, 0.87798), (0.58984, 0.98512), (0.10547, 0.98512)]
STD_F = STD_E[:8] + [(0.21484, 0.98512), (0.10547, 0.98512)]
STD_A = [(0.43838, 0.76221), (0.51079, 0.98214), (0.64844, 0.98214), (0.40463, 0.26401),
         (0.26989, 0.26401), (0.02715, 0.98214), (0.16552, 0.98214), (0.22800, 0.76221)]
STD_A_COUNTER = [(0.25781, 0.66667), (0.33594, 0.41667), (0.40625, 0.66667)]
STD_SLASH = [(0.69922, 0.28274), (0.26172, 0.97321), (0.34766, 0.97321), (0.76953, 0.28274)]
STD_SHARP_HOLE = [(0.84375, 0.23214), (0.84097, 0.366), (0.75513, 0.38809), (0.75781, 0.25595)]
STD_PLUS = [(0.17647, 0.24265), (0.25000, 0.24265), (0.25000, 0.38682), (0.39706, 0.38682),
            (0.39706, 0.45891), (0.25000, 0.45891), (0.25000, 0.61029), (0.17647, 0.61029),
            (0.17647, 0.45891), (0.02941, 0.45891), (0.02941, 0.38682), (0.17647, 0.38682)]

LETTER_BOXES = {  # (standard box, hand box) as x0, y0, x1, y1
    "C": ((0.050, 0.257, 0.609, 0.993), (0.047, 0.256, 0.609, 0.994)),
    "D": ((0.059, 0.259, 0.648, 0.989), (0.039, 0.256, 0.625, 0.988)),
    "E": (None, (0.109, 0.250, 0.594, 0.982)),
    "F": (None, (0.109, 0.250, 0.594, 0.982)),
    "G": ((0.035, 0.257, 0.617, 0.990), (0.031, 0.256, 0.617, 0.998)),
    "A": (None, (0.029, 0.262, 0.594, 0.990)),
    "B": ((0.083, 0.259, 0.625, 0.989), (0.039, 0.256, 0.625, 0.988)),
}


def sharp_outline(x0, x1, y_top_l, y_top_r, y_bot_l, y_bot_r, stems, bars, round_ends=True):
    """The outline of a sharp: two upright stems crossed by two bars rising to the right.
    stems = (a1, a2, b1, b2) x edges; bars = (upper bar y at a2 lower edge, slope, thickness,
    lower bar y at a2 upper edge, slope)."""
    a1, a2, b1, b2 = stems
    u0, us, t, d0, ds = bars
    u_lo = lambda x: u0 + us * (x - a2)
    u_hi = lambda x: u_lo(x) - t
    d_hi = lambda x: d0 + ds * (x - a2)
    d_lo = lambda x: d_hi(x) + t
    pts = [(a1, y_top_l), (a2, y_top_l), (a2, u_hi(a2)), (b1, u_hi(b1)), (b1, y_top_r),
           (b2, y_top_r), (b2, u_hi(b2)), (x1, u_hi(x1)), (x1, u_lo(x1)), (b2, u_lo(b2)),
           (b2, d_hi(b2)), (x1, d_hi(x1)), (x1, d_lo(x1)), (b2, d_lo(b2)), (b2, y_bot_r),
           (b1, y_bot_r), (b1, d_lo(b1)), (a2, d_lo(a2)), (a2, y_bot_l), (a1, y_bot_l),
           (a1, d_lo(a1)), (x0, d_lo(x0)), (x0, d_hi(x0)), (a1, d_hi(a1)), (a1, u_lo(a1)),
           (x0, u_lo(x0)), (x0, u_hi(x0)), (a1, u_hi(a1))]
    contour = g.polygon(pts)  # clockwise on screen
    if round_ends:
        contour = round_caps(contour, pts)
    return g.orient(contour, False)


def round_caps(contour, pts):
    """Turns each short end edge (stem ends, bar ends) into a gentle outward curve."""
    out = [contour[0]]
    n = len(pts)
    for i in range(1, n + 1):
        p, q = pts[i - 1], pts[i % n]
        length = math.hypot(q[0] - p[0], q[1] - p[1])
        cap = (i - 1) in (0, 4, 7, 11, 14, 18, 21, 25)
        if cap and length > 0:
            dx, dy = q[0] - p[0], q[1] - p[1]
            nx, ny = dy / length * length * 0.35, -dx / length * length * 0.35
            out.append(("C", [(p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny), q]))
        else:
            out.append(("L", [q]))
    if out[-1][0] == "L" and out[-1][1][0] == pts[0]:
        out.pop()
    return out


def standard_sharp_root():
    stems = (0.70375, 0.75513, 0.84097, 0.89102)
    u_slope = (0.23214 - 0.25595) / (0.84375 - 0.75781)
    d_slope = (0.366 - 0.38809) / (0.84097 - 0.75513)
    bars = (0.25595 + u_slope * (0.75513 - 0.75781), u_slope, 0.082, 0.38809, d_slope)
    outline = sharp_outline(0.625, 0.957, 0.055, 0.027, 0.597, 0.572, stems, bars)
    outline = g.fit([outline], (0.625, 0.015, 0.957, 0.609), g.bbox([outline]))[0]
    hole = g.orient(g.polygon(STD_SHARP_HOLE), True)
    return [outline, hole]


def hand_sharp(box, seed=3):
    stems = (0.26, 0.45, 0.60, 0.79)
    bars = (0.41, -0.16, 0.16, 0.66, -0.16)
    outline = sharp_outline(0.0, 1.0, 0.05, 0.0, 1.0, 0.95, stems, bars)
    a2 = stems[1]
    u_lo = lambda x: bars[0] + bars[1] * (x - a2)
    d_hi = lambda x: bars[3] + bars[4] * (x - a2)
    hole = [(stems[2], u_lo(stems[2])), (stems[2], d_hi(stems[2])), (a2, d_hi(a2)), (a2, u_lo(a2))]
    hole_c = g.orient(g.polygon(hole), True)
    shear = lambda p: (p[0] + (0.5 - p[1]) * 0.10, p[1])
    cs = [g.transform(g.bow(outline, 0.012, seed), shear), g.transform(hole_c, shear)]
    return g.fit(cs, box, g.bbox(cs[:1]))


def flat_shape(hand):
    """A flat: a stem and a bowl, with the bowl's counter; unit box 0..1."""
    # The font's flat is light beside the bold letters: thicken its stem and bowl. The
    # contours keep the font's winding until then, the one embolden() grows the ink of;
    # normalised first, its outline would shrink and its counter grow into a hairline.
    raw = [g.transform(c, lambda p: (p[0], -p[1])) for c in std_font.contours("\u266d")]
    cs = normalise([g.embolden(c, 60 if hand else 45) for c in raw])
    if hand:
        shear = lambda p: (p[0] - p[1] * 0.08, p[1])
        cs = [g.transform(c, shear) for c in cs]
        cs = [g.bow(cs[0], 8, 5)] + cs[1:]
    return cs


def roots():
    glyphs = {}
    for name, (std_box, hand_box) in LETTER_BOXES.items():
        entry = {}
        if std_box:
            entry["standard"] = [g.path_data(g.fit(char_contours(name, False), std_box), 5)]
        entry["hand"] = [g.path_data(g.fit(char_contours(name, True), hand_box), 5)]
        glyphs[name] = entry
    glyphs["E"]["standard"] = [g.path_data([g.polygon(STD_E)], 5)]
    glyphs["F"]["standard"] = [g.path_data([g.polygon(STD_F)], 5)]
    glyphs["A"]["standard"] = [g.path_data([g.polygon(STD_A), g.polygon(STD_A_COUNTER)], 5)]
    flat_std = g.fit(flat_shape(False), (0.64844, 0.04762, 0.945, 0.60714))
    flat_hand = g.fit(flat_shape(True), (0.640, 0.005, 0.922, 0.616))
    glyphs["Sharp"] = {
        "standard": [g.path_data(standard_sharp_root(), 5)],
        "hand": [g.path_data(hand_sharp((0.607, 0.006, 0.966, 0.606)), 5)],
    }
    # The standard flat adds its counter first.
    glyphs["Flat"] = {"standard": [g.path_data([flat_std[1], flat_std[0]], 5)],
                      "hand": [g.path_data(flat_hand, 5)]}
    glyphs["Slash"] = {
        "standard": [g.path_data([g.polygon(STD_SLASH)], 5)],
        "hand": [g.path_data(g.fit(char_contours("/", True), (0.312, 0.307, 0.760, 0.967)), 5)],
    }
    glyphs["Augmented"] = {
        "standard": [g.path_data([g.polygon(STD_PLUS)], 5)],
        "hand": [g.path_data(g.fit(char_contours("+", True), (0.03771, 0.22877, 0.40441, 0.625)), 5)],
    }
    return glyphs


# ---- canvas components (canvas points) ----

STD_ONE = [(13.6, 68), (25, 68), (25, 0), (15.13, 0), (0, 8.16), (2.01, 17.89), (13.41, 11.61),
           (13.6, 11.61)]
STD_SEVEN = [(-0.15, -0.15), (-0.15, 10.54), (29.72, 10.54), (29.72, 10.75), (2.98, 68),
             (15.66, 68), (42.5, 8.13), (42.5, -0.15)]
STD_ELEVEN_ONE = [(15.15, 68), (27.86, 68), (27.86, 0), (16.86, 0), (0, 8.16), (2.24, 17.89),
                  (14.94, 11.61), (15.15, 11.61)]
STD_MAJOR = [(0, 60), (50, 60), (50, 54.21), (31.33, 0), (19, 0), (0, 54.3)]
STD_FOUR = [(35.69, 68), (35.69, 50.74), (43, 50.74), (43, 41.01), (35.69, 41.01), (35.69, 0),
            (23.07, 0), (0, 42.37), (0, 50.74), (25.59, 50.74), (25.59, 68)]

DIGIT_BOXES = {  # name: (char, standard box, hand box)
    "Second": ("2", (0, 0, 43, 68), (0, 0, 43, 68)),
    "Third": ("3", (0, 0.24, 43, 68.11), (0, 0, 43, 68)),
    "Fourth": ("4", None, (0, 0, 43, 68)),
    "Fifth": ("5", (0, 0, 43, 68), (0, 0, 41, 68)),
    "Sixth": ("6", (0, 0.06, 43, 68), (0, 0, 43, 68)),
    "Seventh": ("7", None, (0, 0.12, 43, 68)),
    "Eigth": ("8", (0, 0, 43, 68), (0, 0, 43, 68)),
    "Ninth": ("9", (0, 0, 43, 67.94), (0, 0, 43, 68)),
    "First": ("1", None, (0, 0, 30.36, 68)),
}


def four_counter():
    # A triangle inside the 4 whose upper corner is rounded.
    return g.orient([("M", [(25.59, 16.2)]), ("L", [(25.59, 41.01)]), ("L", [(10.4, 41.01)]),
                     ("L", [(23.6, 16.9)]), ("C", [(24.2, 15.8), (25.59, 15.4), (25.59, 16.2)])],
                    True)


def major_counter():
    # The counter of the triangle: parallel to the outer edges, apex rounded.
    return g.orient([("M", [(25, 15.5)]), ("C", [(25.6, 15.5), (26.1, 15.9), (26.4, 16.6)]),
                     ("L", [(39.6, 51.1)]), ("L", [(10.6, 51.1)]), ("L", [(23.6, 16.6)]),
                     ("C", [(23.9, 15.9), (24.4, 15.5), (25, 15.5)])], True)


def ring(box, thickness, clockwise_outer=False):
    x0, y0, x1, y1 = box
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    outer = g.orient(g.ellipse(cx, cy, rx, ry), clockwise_outer)
    inner = g.orient(g.ellipse(cx, cy, rx - thickness, ry - thickness), not clockwise_outer)
    return [outer, inner]


def half_diminished(circle, slash_top, slash_bottom, half_width, thickness):
    """A ring crossed by a slash: the ring's outline with the slash ends sticking out,
    and the two halves of the counter the slash leaves."""
    x0, y0, x1, y1 = circle
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    (tx, ty), (bx, by) = slash_top, slash_bottom
    dx, dy = tx - bx, ty - by
    length = math.hypot(dx, dy)
    nx, ny = dy / length * half_width, -dx / length * half_width  # normal, pointing up-left on screen
    left = ((bx + nx, by + ny), (tx + nx, ty + ny))
    right = ((bx - nx, by - ny), (tx - nx, ty - ny))

    def hit(line, rx_, ry_, end):
        (px, py), (qx, qy) = line
        # Solve ((p + s (q - p)) - c)^2 on the ellipse for the root nearest `end`.
        ux, uy = (px - cx) / rx_, (py - cy) / ry_
        vx, vy = (qx - px) / rx_, (qy - py) / ry_
        a = vx * vx + vy * vy
        b = 2 * (ux * vx + uy * vy)
        c = ux * ux + uy * uy - 1
        disc = math.sqrt(max(b * b - 4 * a * c, 0))
        s = (-b + disc) / (2 * a) if end else (-b - disc) / (2 * a)
        x, y = px + s * (qx - px), py + s * (qy - py)
        return (x, y), math.atan2((y - cy) / ry_, (x - cx) / rx_)

    # Outer outline, counter-clockwise on screen: angles decrease.
    (lt, alt), (rt, art) = hit(left, rx, ry, True), hit(right, rx, ry, True)
    (lb, alb), (rb, arb) = hit(left, rx, ry, False), hit(right, rx, ry, False)
    outline = [("M", [right[1]]), ("L", [left[1]]), ("L", [lt])]
    outline += g.arc(cx, cy, rx, ry, alt, alb - 2 * math.pi if alb > alt else alb)
    outline += [("L", [left[0]]), ("L", [right[0]]), ("L", [rb])]
    end = art if art < arb else art - 2 * math.pi
    outline += g.arc(cx, cy, rx, ry, arb, end)
    outline += [("L", [right[1]])]
    # Counter halves, clockwise: inner ellipse arcs closed by the slash edges.
    irx, iry = rx - thickness, ry - thickness
    (ilt, ialt), (ilb, ialb) = hit(left, irx, iry, True), hit(left, irx, iry, False)
    (irt, iart), (irb, iarb) = hit(right, irx, iry, True), hit(right, irx, iry, False)
    upper = [("M", [ilb]), ("L", [ilt])]
    upper += g.arc(cx, cy, irx, iry, ialt, ialb if ialb < ialt else ialb - 2 * math.pi)
    upper = g.orient(upper, True)
    lower = [("M", [irt]), ("L", [irb])]
    lower += g.arc(cx, cy, irx, iry, iarb, iart if iart < iarb else iart - 2 * math.pi)
    lower = g.orient(lower, True)
    return [g.orient(outline, False), upper, lower]


def letters_in_boxes(text, hand, boxes, y_range):
    out = []
    for ch, (x0, x1) in zip(text, boxes):
        out += g.fit(char_contours(ch, hand), (x0, y_range[0], x1, y_range[1]))
    return out


def number_pair(first, second, hand, box1, box2):
    return [g.path_data(g.fit_upright(char_contours(first, hand), box1), 2),
            g.path_data(g.fit_upright(char_contours(second, hand), box2), 2)]


def flip(contours, height):
    """Stores a figure upside down on its canvas (its callers flip it back)."""
    return [g.orient(g.transform(c, lambda p: (p[0], height - p[1])),
                     g.signed_area(c) > 0) for c in contours]


def six_nine_hand():
    six = g.fit(char_contours("6", True), (0.38, 0, 36, 50))
    nine = g.fit(char_contours("9", True), (44, 38.25, 79.38, 88.25))
    slash = g.fit(char_contours("/", True), (10, 6, 70, 84))
    # Drawing order: six, nine, slash, then the six's counter.
    cs = [six[0]] + nine[:1] + slash[:1] + six[1:2] + nine[1:]
    return [g.path_data(flip(cs, 88), 2)]


def components():
    c = {}
    for name, (ch, std_box, hand_box) in DIGIT_BOXES.items():
        entry = {"hand": [g.path_data(g.fit_upright(char_contours(ch, True), hand_box), 2)]}
        if std_box:
            entry["standard"] = [g.path_data(g.fit(char_contours(ch, False), std_box), 2)]
        c[name] = entry
    c["First"]["standard"] = [g.path_data([g.polygon(STD_ONE)], 2)]
    c["Seventh"]["standard"] = [g.path_data([g.polygon(STD_SEVEN)], 2)]
    c["Fourth"]["standard"] = [g.path_data([g.polygon(STD_FOUR), four_counter()], 2)]
    eleven_two = [(x + 34, y) for x, y in STD_ELEVEN_ONE]
    c["Eleventh"] = {
        "standard": [g.path_data([g.polygon(STD_ELEVEN_ONE)], 2), g.path_data([g.polygon(eleven_two)], 2)],
        "hand": number_pair("1", "1", True, (0.64, 0, 31, 68), (31.64, 0, 62, 68)),
    }
    c["Thirteenth"] = {
        "standard": [g.path_data([g.polygon(STD_ELEVEN_ONE)], 2),
                     g.path_data(g.fit(char_contours("3", False), (33.04, 0.24, 72, 68.11)), 2)],
        "hand": number_pair("1", "3", True, (0.64, 0, 31, 68), (33.84, 0, 67, 68)),
    }
    c["SixNine"] = {"hand": six_nine_hand()}
    sharp_std = flip(g.fit(standard_sharp_root(), (0, 0, 25, 69)), 69)
    c["Sharp"] = {"standard": [g.path_data(sharp_std, 2)],
                  "hand": [g.path_data(flip(hand_sharp((0, 0, 25, 69)), 69), 2)]}
    flat_std = g.fit(flat_shape(False), (0, 0, 29, 74))
    c["Flat"] = {"standard": [g.path_data([flat_std[1], flat_std[0]], 2)],
                 "hand": [g.path_data(g.fit(flat_shape(True), (0, 0, 29, 74)), 2)]}
    major_hand = [g.bow(g.polygon(STD_MAJOR), 1.6, 2), g.bow(major_counter(), 1.2, 4)]
    c["Major"] = {"standard": [g.path_data([g.polygon(STD_MAJOR), major_counter()], 2)],
                  "hand": [g.path_data(g.fit(major_hand, (0, 0, 50, 60)), 2)]}
    c["Dimished"] = {"standard": [g.path_data(ring((0, 0, 50, 52), 9.5), 2)],
                     "hand": [g.path_data(hand_ring((0, 1, 48, 52), 10), 2)]}
    c["HalfDiminished"] = {
        "standard": [g.path_data(half_diminished((0, 4.5, 50, 54.5), (46, 0), (4, 59), 3.6, 8.5), 2)],
        "hand": [g.path_data(half_diminished((2, 5, 48, 54), (44.5, 0), (5.5, 59), 3.4, 7.8), 2)],
    }
    c["Sus"] = {
        "standard": [g.path_data(letters_in_boxes("sus", False, [(0, 21.82), (28.06, 55.94), (62.18, 84)], (0, 45)), 2)],
        "hand": [g.path_data(letters_in_boxes("sus", True, [(0, 26.91), (28.34, 54.95), (57.09, 84)], (0, 45)), 2)],
    }
    c["Altered"] = {"standard": [g.path_data(fit_groups(word("alt", False), (0, 0, 70, 64)), 2)],
                    "hand": [g.path_data(fit_groups(word("alt", True), (0, 17.56, 70, 62.98)), 2)]}
    c["Add"] = {"standard": [g.path_data(fit_groups(word("add", False), (0, 1, 70, 50)), 2)],
                "hand": [g.path_data(fit_groups(word("add", True), (0, 6, 70, 50)), 2)]}
    c["MinorM"] = {"standard": [g.path_data(g.fit(char_contours("m", False), (1.53, 0.65, 41, 37)), 2)],
                   "hand": [g.path_data(g.fit(char_contours("m", True), (0, 1, 42, 37)), 2)]}
    c["MinorDash"] = {"hand": [g.path_data(g.fit(char_contours("-", True), (2, 6, 41, 15)), 2)]}
    return c


def hand_ring(box, thickness):
    x0, y0, x1, y1 = box
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    # A pen ring: slightly tilted, thicker on the down stroke.
    outer = g.orient(g.ellipse(cx, cy, rx, ry), False)
    inner = g.orient(g.ellipse(cx + 1.2, cy - 0.6, rx - thickness, ry - thickness * 0.8), True)
    return [outer, inner]


def render(family_notice, glyphs, units):
    doc = {"notice": family_notice, "units": units, "glyphs": glyphs}
    return json.dumps(doc, indent=1, sort_keys=True) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "glyphs", "data")
    notice = NOTICE["standard"] + " " + NOTICE["hand"]
    files = {"roots.json": render(notice, roots(), "fractions of the frame"),
             "components.json": render(notice, components(), "canvas points")}
    stale = []
    for name, text in files.items():
        path = os.path.join(out, name)
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date (regenerate with tools/glyphs/make_outlines.py): " + ", ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()
