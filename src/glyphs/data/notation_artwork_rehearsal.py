"""Rehearsal marks: bold letters cut out of a box (standard) and hand-lettered
letters inside a hand-drawn frame (hand-written). Designed on the 64 x 72 canvas of
the hand frame, then written as fractions of the frame."""

from shapely.geometry import box as rect
from shapely.geometry import LineString, Polygon
from shapely.ops import unary_union

from notation_artwork_lib import (brush, catmull_spine, ellipse_shape, fit, map_contour,
                                  shape_contours, smooth_loop, with_direction)

W, H = 64.0, 72.0
ASPECT = 1.0  # designed in canvas units, where the pen is round


def units_to_fractions(contours):
    return [map_contour(c, lambda p: (p[0] / W, p[1] / H)) for c in contours]


def letter(shape, box, order=None):
    """Contours of a letter shape fitted to its extent (fractions): outer edge
    counter-clockwise, counters clockwise; `order` "holes-first" lists counters first."""
    cs = units_to_fractions(shape_contours(shape, outer_ccw=True, size=68))
    cs = fit(cs, box)
    if order == "holes-first":
        cs = cs[1:] + cs[:1]
    return cs


BOX = [((1.0, 0.0), [("L", (1.0, 1.0)), ("L", (0.0, 1.0)), ("L", (0.0, 0.0)), ("L", (1.0, 0.0))])]


def stadium(x0, x1, yc, r):
    return LineString([(x0, yc), (x1, yc)]).buffer(r, resolution=24)


def standard_shapes():
    a = Polygon([(26, 8), (38, 8), (57, 64), (44.5, 64), (40.6, 52), (23.4, 52), (19.5, 64),
                 (7.7, 64)]).difference(Polygon([(32, 21), (37.2, 41.5), (26.8, 41.5)]))
    stem = rect(14, 8, 27, 64)
    b_outer = unary_union([stem, stadium(20, 35, 21.75, 13.75), stadium(20, 38, 49.5, 14.5)])
    b_outer = b_outer.intersection(rect(14, 0, 64, 72))
    b = b_outer.difference(stadium(26, 35, 21.75, 4.6).intersection(rect(27, 0, 64, 72)))
    b = b.difference(stadium(26, 38, 49.5, 5.2).intersection(rect(27, 0, 64, 72)))
    c_ring = ellipse_shape(32.3, 36, 21.8, 28).difference(ellipse_shape(33.5, 36, 10.8, 16.5))
    c = c_ring.difference(Polygon([(33, 36), (64, 22), (64, 50)]))
    d_outer = unary_union([rect(11, 8, 30, 64), ellipse_shape(30, 36, 25, 28)]).intersection(
        rect(11, 0, 64, 72))
    d = d_outer.difference(unary_union([rect(24, 19, 30, 53), ellipse_shape(30, 36, 13.5, 17)])
                           .intersection(rect(24, 0, 64, 72)))
    v = Polygon([(7.7, 8), (20.8, 8), (32.2, 47), (43.6, 8), (57, 8), (39, 64), (25.4, 64)])
    return a, b, c, d, v


def standard_in():
    dot = ellipse_shape(11.5, 13.5, 5.8, 5.4)
    stem = rect(6.5, 24.5, 16.6, 64)
    outer = ellipse_shape(41.3, 40, 17.6, 16.1).difference(ellipse_shape(41.6, 41, 7.4, 8.4))
    arch = outer.intersection(rect(0, 0, 64, 40.5))
    n = unary_union([rect(23.7, 24.5, 34.1, 64), rect(48.5, 40, 58.9, 64), arch])
    parts = [(dot, (0.09, 0.11, 0.27, 0.26)), (n, (0.37, 0.33, 0.92, 0.89)),
             (stem, (0.10, 0.34, 0.26, 0.89))]
    out = []
    for shape, box in parts:
        out += letter(shape, box)
    return out + BOX


HAND_WEIGHT = 1.5  # the marker's width against the designed widths


def pen(points, widths, samples=14):
    return brush(catmull_spine(points, samples), [w * HAND_WEIGHT for w in widths], ASPECT)


def hand_shapes():
    a = unary_union([pen([(17.5, 59), (24, 37), (31.5, 12.5)], [5.6, 5.0, 4.6]),
                     pen([(31.5, 12.5), (39, 36), (46.5, 59.5)], [4.6, 5.2, 5.8]),
                     pen([(21.5, 43), (33, 41.2), (43.5, 40.2)], [4.4, 4.8, 4.2])])
    b = unary_union([pen([(19.5, 13.5), (19.2, 36), (19, 58.5)], [5.6, 5.2, 5.4]),
                     pen([(19.5, 14), (36, 12.5), (44, 21), (38, 32), (21, 35.5)],
                         [4.6, 5.2, 5.6, 5.0, 4.6]),
                     pen([(21, 35.5), (42, 37), (48.5, 47), (40, 57), (19.5, 58.5)],
                         [4.6, 5.4, 5.8, 5.2, 5.0])])
    c = pen([(49, 21), (41, 13.2), (28, 13.5), (18.5, 24), (16.5, 37), (20, 51), (31, 58.5),
             (43, 57), (50, 50)], [4.2, 5.0, 5.6, 6.0, 6.2, 6.0, 5.6, 5.0, 4.4])
    d = unary_union([pen([(19.5, 14), (19.5, 36), (19, 58.5)], [5.6, 5.2, 5.6]),
                     pen([(19.5, 14), (38, 15), (48.5, 30), (46, 47), (33, 57.5), (19, 58.5)],
                         [4.6, 5.4, 6.0, 6.0, 5.4, 4.8])])
    v = pen([(15.5, 13), (21, 30), (26.5, 46), (32, 59), (38, 45), (44, 28), (50, 12.5)],
            [5.8, 5.6, 5.4, 5.0, 5.0, 5.2, 5.2])
    return a, b, c, d, v


def hand_in():
    i = pen([(16, 15), (15.6, 36), (15.2, 57.5)], [6.0, 5.6, 5.8])
    n = unary_union([pen([(27.5, 58), (27.2, 36), (27, 14)], [5.8, 5.4, 5.0]),
                     pen([(27, 14), (37.5, 36), (48, 58.5)], [4.6, 5.0, 5.4]),
                     pen([(48, 58.5), (48.6, 36), (49.4, 13)], [5.0, 5.4, 6.0])])
    return letter(i, (0.19, 0.21, 0.29, 0.80)) + letter(n, (0.39, 0.18, 0.81, 0.82))


def hand_frame():
    outer = [(1.1, 1.3), (32, 0.0), (62.8, 0.9), (64, 36.5), (63.0, 71.1), (31.5, 72),
             (0.9, 70.8), (0.0, 35.5)]
    inner = [(7.2, 11.5), (32.5, 10.9), (57.0, 11.6), (57.7, 36), (57.1, 60.4), (31.6, 61.0),
             (7.0, 60.6), (6.5, 35.8)]
    corners = (0, 2, 4, 6)
    o = fit([smooth_loop(outer, corners=corners)], (0, 0, 64, 72))[0]
    i = fit([smooth_loop(inner, corners=corners)], (6.5, 10.9, 57.7, 61.0))[0]
    return [with_direction(i, False), with_direction(o, True)]


def rehearsal_glyphs():
    a, b, c, d, v = standard_shapes()
    std = {
        "A": letter(a, (0.12, 0.11111, 0.89, 0.88889), "holes-first") + BOX,
        "B": letter(b, (0.22, 0.11111, 0.82, 0.88889), "holes-first") + BOX,
        "C": letter(c, (0.16, 0.1081, 0.84, 0.8919)) + BOX,
        "D": letter(d, (0.17, 0.11111, 0.86, 0.88889), "holes-first") + BOX,
        "V": letter(v, (0.12, 0.11111, 0.89, 0.88889)) + BOX,
        "In": standard_in(),
    }
    ha, hb, hc, hd, hv = hand_shapes()
    hand = {
        "A": letter(ha, (0.24, 0.18, 0.77, 0.82)),
        "B": letter(hb, (0.22, 0.18056, 0.78, 0.81944)),
        "C": letter(hc, (0.20, 0.178, 0.80, 0.822)),
        "D": letter(hd, (0.23, 0.18056, 0.78, 0.81944)),
        "V": letter(hv, (0.23, 0.18, 0.80, 0.82)),
        "In": hand_in(),
    }
    out = []
    for k in ["A", "B", "C", "D", "V", "In"]:
        out.append(("rehearsal_%s.standard" % k, std[k]))
        out.append(("rehearsal_%s.hand" % k, hand[k]))
    out.append(("hand_frame.hand", hand_frame()))
    return out
