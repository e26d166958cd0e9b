"""Geometry helpers for the notation-symbol artwork generator.

A contour is (start, [segment, ...]) where a segment is ("L", p) or ("C", c1, c2, p)
and points are (x, y) tuples, y growing downward. A glyph is a list of contours.
"""

import math

from shapely.geometry import LineString, Point, Polygon, MultiPolygon
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

KAPPA = 0.5523  # handle length of a quarter arc, as a share of the half axis


# ---------------------------------------------------------------- contour basics

def on_curve(contour):
    start, segs = contour
    return [start] + [s[-1] for s in segs]


def all_points(contour):
    start, segs = contour
    pts = [start]
    for s in segs:
        pts.extend(s[1:])
    return pts


def bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def glyph_bbox(contours):
    return bbox([p for c in contours for p in on_curve(c)])


def signed_area(points):
    """Shoelace area in y-down coordinates: negative = counter-clockwise on screen."""
    a = 0.0
    for i in range(len(points)):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % len(points)]
        a += x0 * y1 - x1 * y0
    return a / 2


def is_ccw_on_screen(contour):
    return signed_area(on_curve(contour)) < 0


def reverse(contour):
    start, segs = contour
    pts = on_curve(contour)
    out = []
    for i in range(len(segs) - 1, -1, -1):
        s = segs[i]
        prev = pts[i]
        if s[0] == "L":
            out.append(("L", prev))
        else:
            out.append(("C", s[2], s[1], prev))
    return (pts[-1], out)


def with_direction(contour, ccw):
    return contour if is_ccw_on_screen(contour) == ccw else reverse(contour)


def map_contour(contour, fn):
    start, segs = contour
    return (fn(start), [(s[0],) + tuple(fn(p) for p in s[1:]) for s in segs])


def translate(contours, dx, dy):
    return [map_contour(c, lambda p: (p[0] + dx, p[1] + dy)) for c in contours]


def fit(contours, box, ref=None):
    """Maps the on-curve box of `ref` (default: the contours) onto box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = glyph_bbox(ref if ref is not None else contours)
    bx0, by0, bx1, by1 = box
    sx = (bx1 - bx0) / (x1 - x0)
    sy = (by1 - by0) / (y1 - y0)
    return [map_contour(c, lambda p: (bx0 + (p[0] - x0) * sx, by0 + (p[1] - y0) * sy))
            for c in contours]


def clamp_controls(contour):
    """Keeps every control point inside the contour's on-curve box, so the curves
    (inside the hull of their control points) stay within the on-curve extent."""
    x0, y0, x1, y1 = bbox(on_curve(contour))

    def cl(p):
        return (min(max(p[0], x0), x1), min(max(p[1], y0), y1))

    start, segs = contour
    return (start, [s if s[0] == "L" else ("C", cl(s[1]), cl(s[2]), s[3]) for s in segs])


def polygon(points):
    return (points[0], [("L", p) for p in points[1:]])


# ---------------------------------------------------------------- curves

def ellipse_arc(cx, cy, rx, ry, a0, a1):
    """Cubic segments of an elliptic arc from angle a0 to a1 (radians, y down:
    angle 90 degrees points down), split into pieces of at most 90 degrees."""
    n = max(1, int(math.ceil(abs(a1 - a0) / (math.pi / 2) - 1e-9)))
    segs = []
    step = (a1 - a0) / n
    k = 4.0 / 3.0 * math.tan(step / 4)
    for i in range(n):
        t0 = a0 + i * step
        t1 = t0 + step
        p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
        p1 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
        c1 = (p0[0] - k * rx * math.sin(t0), p0[1] + k * ry * math.cos(t0))
        c2 = (p1[0] + k * rx * math.sin(t1), p1[1] - k * ry * math.cos(t1))
        segs.append(("C", c1, c2, p1))
    return segs


def oval(cx, cy, rx, ry, start="right", ccw=True):
    """An ellipse as four quarter arcs with KAPPA handles, starting at an extreme point."""
    e = {"right": (cx + rx, cy), "top": (cx, cy - ry), "left": (cx - rx, cy),
         "bottom": (cx, cy + ry)}
    order_ccw = ["right", "top", "left", "bottom"]
    i = order_ccw.index(start)
    seq = [order_ccw[(i + k) % 4] for k in range(5)] if ccw else \
        [order_ccw[(i - k) % 4] for k in range(5)]
    kx, ky = rx * KAPPA, ry * KAPPA
    tangent = {  # direction of travel when moving counter-clockwise on screen
        "right": (0, -1), "top": (-1, 0), "left": (0, 1), "bottom": (1, 0)}
    sign = 1 if ccw else -1
    segs = []
    for a, b in zip(seq, seq[1:]):
        pa, pb = e[a], e[b]
        ta, tb = tangent[a], tangent[b]
        c1 = (pa[0] + sign * ta[0] * kx, pa[1] + sign * ta[1] * ky)
        c2 = (pb[0] - sign * tb[0] * kx, pb[1] - sign * tb[1] * ky)
        segs.append(("C", c1, c2, pb))
    return (e[seq[0]], segs)


def _unit(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n) if n > 0 else (0.0, 0.0)


def smooth_loop(anchors, kinds=None, corners=(), tension=1.0):
    """A closed contour through the anchors: segment i runs from anchor i to i+1 and
    is a cubic ("c") or a line ("l"). Tangents bisect the neighbouring chords; at a
    corner, or next to a line, each handle follows its own chord."""
    n = len(anchors)
    kinds = kinds or ["c"] * n
    corners = set(corners)
    tangents = []
    for i in range(n):
        prev = anchors[i - 1]
        cur = anchors[i]
        nxt = anchors[(i + 1) % n]
        a = _unit((cur[0] - prev[0], cur[1] - prev[1]))
        b = _unit((nxt[0] - cur[0], nxt[1] - cur[1]))
        tangents.append(_unit((a[0] + b[0], a[1] + b[1])))
    segs = []
    for i in range(n):
        p0 = anchors[i]
        p1 = anchors[(i + 1) % n]
        if kinds[i] == "l":
            segs.append(("L", p1))
            continue
        d = math.hypot(p1[0] - p0[0], p1[1] - p0[1]) / 3 * tension
        chord = _unit((p1[0] - p0[0], p1[1] - p0[1]))
        j = (i + 1) % n
        # Next to a line the curve continues the line's direction (no kink).
        if i in corners:
            t0 = chord
        elif kinds[i - 1] == "l":
            prev = anchors[i - 1]
            t0 = _unit((p0[0] - prev[0], p0[1] - prev[1]))
        else:
            t0 = tangents[i]
        if j in corners:
            t1 = chord
        elif kinds[j] == "l":
            nxt = anchors[(j + 1) % n]
            t1 = _unit((nxt[0] - p1[0], nxt[1] - p1[1]))
        else:
            t1 = tangents[j]
        c1 = (p0[0] + t0[0] * d, p0[1] + t0[1] * d)
        c2 = (p1[0] - t1[0] * d, p1[1] - t1[1] * d)
        segs.append(("C", c1, c2, p1))
    return (anchors[0], segs)


# ---------------------------------------------------------------- shapes via shapely

def catmull_spine(points, samples=24):
    """Samples a Catmull-Rom curve through the points (open, end points kept)."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t +
                                    (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                             for k in range(2)))
    out.append(points[-1])
    return out


def brush(spine, widths, aspect=1.0):
    """A stroke of a round brush along the spine: the union of the hulls of
    consecutive circles; widths are interpolated along the spine's length.
    `aspect` stretches x so strokes look even in frames that are not square."""
    lengths = [0.0]
    for a, b in zip(spine, spine[1:]):
        lengths.append(lengths[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    total = lengths[-1] or 1.0
    parts = []
    prev = None
    for p, s in zip(spine, lengths):
        u = s / total
        w = _interp(widths, u)
        circle = Point(p[0] / aspect, p[1]).buffer(w / 2, resolution=12)
        if prev is not None:
            parts.append(unary_union([prev, circle]).convex_hull)
        prev = circle
    shape = unary_union(parts)
    return _scale_x(shape, aspect)


def _interp(widths, u):
    if isinstance(widths, (int, float)):
        return widths
    n = len(widths) - 1
    x = u * n
    i = min(int(x), n - 1)
    f = x - i
    return widths[i] * (1 - f) + widths[i + 1] * f


def _scale_x(shape, aspect):
    from shapely import affinity
    return affinity.scale(shape, xfact=aspect, yfact=1.0, origin=(0, 0))


def stroke_line(a, b, width, aspect=1.0):
    """A straight stroke with flat ends."""
    from shapely import affinity
    line = LineString([(a[0] / aspect, a[1]), (b[0] / aspect, b[1])])
    return affinity.scale(line.buffer(width / 2, cap_style=2, join_style=2),
                          xfact=aspect, yfact=1.0, origin=(0, 0))


def ellipse_shape(cx, cy, rx, ry):
    from shapely import affinity
    return affinity.scale(Point(cx, cy).buffer(1.0, resolution=32), rx, ry)


def ring_to_contour(coords, size=1.0, corner_deg=38):
    """Turns a polygon ring into a contour: straight edges between corners stay
    lines, smooth runs become cubics through the ring's points. `size` is the design
    units a frame spans, so the tolerances scale with the design."""
    ring = LineString(coords).simplify(0.002 * size)
    pts = list(ring.coords)
    if pts[0] == pts[-1]:
        pts = pts[:-1]
    n = len(pts)
    corners = []
    kinds = []
    for i in range(n):
        a = pts[i - 1]
        b = pts[i]
        c = pts[(i + 1) % n]
        u = _unit((b[0] - a[0], b[1] - a[1]))
        v = _unit((c[0] - b[0], c[1] - b[1]))
        turn = math.degrees(math.acos(max(-1.0, min(1.0, u[0] * v[0] + u[1] * v[1]))))
        if turn > corner_deg:
            corners.append(i)
    cs = set(corners)
    for i in range(n):
        j = (i + 1) % n
        length = math.hypot(pts[j][0] - pts[i][0], pts[j][1] - pts[i][1])
        kinds.append("l" if (i in cs and j in cs) or length > 0.12 * size else "c")
    return smooth_loop(pts, kinds, corners)


def shape_contours(shape, outer_ccw=True, size=1.0):
    """Contours of a shapely (multi)polygon: for each polygon its exterior, then its
    holes, the holes wound opposite to the exterior."""
    polys = list(shape.geoms) if isinstance(shape, MultiPolygon) else [shape]
    polys.sort(key=lambda p: (p.bounds[0], p.bounds[1]))
    out = []
    for poly in polys:
        poly = orient(poly)
        ext = ring_to_contour(list(poly.exterior.coords), size)
        out.append(with_direction(ext, outer_ccw))
        for hole in sorted(poly.interiors, key=lambda r: (r.bounds[1], r.bounds[0])):
            out.append(with_direction(ring_to_contour(list(hole.coords), size), not outer_ccw))
    return out




# ---------------------------------------------------------------- output

def fmt(v):
    s = "%.5f" % (round(v, 5) + 0.0)
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def path_data(contours):
    """One path as "M x y L x y C x1 y1 x2 y2 x y Z ..."."""
    out = []
    for start, segs in contours:
        out.append("M %s %s" % (fmt(start[0]), fmt(start[1])))
        for s in segs:
            out.append(s[0] + " " + " ".join("%s %s" % (fmt(p[0]), fmt(p[1])) for p in s[1:]))
        out.append("Z")
    return " ".join(out)


def render_file(comment, glyphs):
    """The JSON text of glyphs given as (name.set, paths, rule), paths a list of contour
    lists (separately filled paths), one line per path."""
    import json
    names = []
    sets = {}
    for key, paths, rule in glyphs:
        name, set_name = key.split(".")
        if name not in sets:
            names.append(name)
            sets[name] = []
        sets[name].append((set_name, paths, rule))
    lines = ["{", '  "comment": %s,' % json.dumps(comment), '  "glyphs": {']
    for i, name in enumerate(names):
        lines.append('    %s: {' % json.dumps(name))
        entries = sets[name]
        for j, (set_name, paths, rule) in enumerate(entries):
            lines.append('      %s: {"rule": "%s", "paths": [' % (json.dumps(set_name), rule))
            for k, p in enumerate(paths):
                lines.append('        %s%s' % (json.dumps(path_data(p)),
                                               "," if k + 1 < len(paths) else ""))
            lines.append('      ]}%s' % ("," if j + 1 < len(entries) else ""))
        lines.append('    }%s' % ("," if i + 1 < len(names) else ""))
    lines += ["  }", "}"]
    return "\n".join(lines) + "\n"
