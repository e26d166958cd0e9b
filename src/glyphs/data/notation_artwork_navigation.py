"""Segno, coda and fermata. Designed in units of ten times the frame the chart gives
them (140 x 180 for segno and coda, 200 x 180 for the fermata), where the pen is
round, and written as fractions of the frame."""

import math

from shapely import affinity
from shapely.geometry import box as rect
from shapely.ops import unary_union

from notation_artwork_lib import (brush, catmull_spine, ellipse_arc, ellipse_shape, fit,
                                  map_contour, oval, shape_contours, stroke_line,
                                  with_direction)


def to_fractions(contours, w, h):
    return [map_contour(c, lambda p: (p[0] / w, p[1] / h)) for c in contours]


def pen(points, widths, samples=16):
    return brush(catmull_spine(points, samples), widths, 1.0)


def silhouette_and_holes(shape, w, h, box):
    cs = to_fractions(shape_contours(shape, outer_ccw=True, size=160), w, h)
    return fit(cs, box, ref=cs[:1])


def dot_contour(shape, w, h, box):
    return fit(to_fractions(shape_contours(shape, outer_ccw=True, size=(w + h) / 2), w, h), box)[0]


def segno_standard():
    s = pen([(94, 32), (86, 16), (66, 10), (46, 18), (40, 40), (54, 66), (86, 98),
             (98, 124), (92, 152), (70, 166), (50, 160), (42, 146)],
            [7, 11, 15, 18, 20, 22, 22, 20, 18, 15, 11, 7])
    bar = stroke_line((16, 158), (122, 26), 8)
    shape = unary_union([s, bar])
    assert len(shape.interiors) == 0, "the standard segno must enclose nothing"
    sil = silhouette_and_holes(shape, 140, 180, (0.08, 0.06, 0.88, 0.90))
    d1 = dot_contour(ellipse_shape(0, 0, 1, 1), 1, 1, (0.77, 0.31, 0.93, 0.43))
    d2 = dot_contour(ellipse_shape(0, 0, 1, 1), 1, 1, (0.09, 0.53, 0.25, 0.65))
    return sil + [d1, d2]


def segno_hand():
    s = pen([(104, 36), (90, 16), (62, 10), (36, 22), (32, 46), (56, 74), (90, 98),
             (106, 126), (94, 154), (64, 166), (38, 156), (30, 138)],
            [6, 10, 14, 17, 19, 21, 21, 19, 16, 13, 10, 7])
    stroke = pen([(16, 170), (54, 120), (92, 62), (128, 8)], [6, 9, 9, 5])
    shape = unary_union([s, stroke])
    sil_and_holes = silhouette_and_holes(shape, 140, 180, (0.10, 0.03, 0.89, 0.96))
    assert len(sil_and_holes) == 3, "the hand-written segno closes off two areas"
    dash1 = pen([(104, 70), (118, 58)], [10, 14])
    dash2 = pen([(20, 118), (34, 104)], [14, 10])
    d1 = dot_contour(dash1, 140, 180, (0.72, 0.29, 0.91, 0.40))
    d2 = dot_contour(dash2, 140, 180, (0.08, 0.56, 0.26, 0.67))
    return [sil_and_holes[0], d1, d2] + sil_and_holes[1:]


def coda_standard():
    ring = ellipse_shape(70, 90, 51.1, 59.4).difference(ellipse_shape(70, 90, 27.0, 50.4))
    hbar = rect(0, 85.5, 140, 94.5)
    vbar = rect(65.1, 10.8, 74.9, 169.2)
    shape = unary_union([ring, hbar, vbar])
    cs = to_fractions(shape_contours(shape, outer_ccw=True, size=160), 140, 180)
    assert len(cs) == 5
    return cs


def coda_hand():
    spine = []
    for i in range(41):
        a = -math.pi / 2 + 2 * math.pi * i / 40
        x, y = 46 * math.cos(a), 56 * math.sin(a)
        spine.append((70 + x - 0.12 * y, 90 + y))
    widths = [8 + 9 * abs(math.cos(-math.pi / 2 + 2 * math.pi * i / 40)) for i in range(41)]
    ring = brush(spine, widths)
    hbar = pen([(2, 96), (70, 90), (138, 84)], [7, 8, 6])
    vbar = pen([(62, 8), (70, 90), (78, 172)], [6, 8, 7])
    shape = unary_union([ring, hbar, vbar])
    cs = silhouette_and_holes(shape, 140, 180, (0.0, 0.03, 1.0, 0.97))
    assert len(cs) == 5
    return cs


def fermata_standard():
    cx, cy = 0.49, 0.79
    outer = ellipse_arc(cx, cy, 0.40, 0.50, math.pi, 1.5 * math.pi) + \
        ellipse_arc(cx, cy, 0.40, 0.50, 1.5 * math.pi, 2 * math.pi)
    inner = ellipse_arc(cx, cy, 0.36, 0.36, 2 * math.pi, 1.5 * math.pi) + \
        ellipse_arc(cx, cy, 0.36, 0.36, 1.5 * math.pi, math.pi)
    start = (cx - 0.40, cy)
    arch = (start, outer + [("L", (cx + 0.36, cy))] + inner + [("L", start)])
    dot = oval(0.49, 0.79 - 0.0722, 0.0675, 0.0722)
    return [with_direction(arch, True), dot]


def fermata_hand():
    arch = pen([(30, 150), (40, 96), (76, 56), (118, 48), (150, 76), (160, 128), (160, 150)],
               [8, 13, 17, 18, 15, 11, 9])
    dot = affinity.rotate(ellipse_shape(92, 129, 12, 16), -25, origin=(92, 129))
    a = silhouette_and_holes(arch, 200, 180, (0.13, 0.25, 0.81, 0.86))
    d = dot_contour(dot, 200, 180, (0.39, 0.63, 0.54, 0.82))
    return a + [d]


def navigation_glyphs():
    return [("segno.standard", segno_standard(), "evenodd"),
            ("segno.hand", segno_hand(), "evenodd"),
            ("coda.standard", coda_standard(), "evenodd"),
            ("coda.hand", coda_hand(), "evenodd"),
            ("fermata.standard", fermata_standard(), "nonzero"),
            ("fermata.hand", fermata_hand(), "evenodd")]
