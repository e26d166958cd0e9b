"""Contour helpers for the glyph tool. A contour is a list of segments:
('M', [p]) first, then ('L', [p]) or ('C', [c1, c2, p]); contours are closed implicitly.
Screen coordinates: y grows downward."""
import math

KAPPA = 0.5522847498307936


def points_of(contour):
    return [p for _, pts in contour for p in pts]


def on_points(contour):
    return [pts[-1] for _, pts in contour]


def signed_area(contour, steps=8):
    """Shoelace area of the flattened contour; positive = clockwise on screen."""
    poly = flatten(contour, steps)
    a = 0.0
    for i in range(len(poly)):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % len(poly)]
        a += x0 * y1 - x1 * y0
    return a / 2


def flatten(contour, steps=8):
    out = []
    cur = None
    for kind, pts in contour:
        if kind in ("M", "L"):
            out.append(pts[0])
            cur = pts[0]
        else:
            c1, c2, e = pts
            for i in range(1, steps + 1):
                t = i / steps
                mt = 1 - t
                out.append((mt ** 3 * cur[0] + 3 * mt * mt * t * c1[0] + 3 * mt * t * t * c2[0] + t ** 3 * e[0],
                            mt ** 3 * cur[1] + 3 * mt * mt * t * c1[1] + 3 * mt * t * t * c2[1] + t ** 3 * e[1]))
            cur = e
    return out


def reverse(contour):
    """The same contour traversed the other way, from the same start point."""
    ends = on_points(contour)
    segs = contour[1:]
    out = [("M", [ends[0]])]
    if ends[-1] != ends[0]:
        out.append(("L", [ends[-1]]))
    for i in range(len(segs), 0, -1):
        kind, pts = segs[i - 1]
        start = ends[i - 1]
        if kind == "L":
            out.append(("L", [start]))
        else:
            out.append(("C", [pts[1], pts[0], start]))
    if out[-1][0] == "L" and out[-1][1][0] == ends[0]:
        out.pop()
    return out


def orient(contour, clockwise):
    a = signed_area(contour)
    return contour if (a > 0) == clockwise else reverse(contour)


def transform(contour, f):
    return [(k, [f(p) for p in pts]) for k, pts in contour]


def bbox(contours):
    pts = [p for c in contours for p in points_of(c)]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def fit(contours, box, src=None):
    """Maps contours so that their control box fills box = (x0, y0, x1, y1)."""
    sx0, sy0, sx1, sy1 = src or bbox(contours)
    x0, y0, x1, y1 = box
    kx = (x1 - x0) / (sx1 - sx0)
    ky = (y1 - y0) / (sy1 - sy0)
    return [transform(c, lambda p: (x0 + (p[0] - sx0) * kx, y0 + (p[1] - sy0) * ky)) for c in contours]


def fit_upright(contours, box):
    """Fits by height keeping the proportions, narrowed only when too wide, centred."""
    sx0, sy0, sx1, sy1 = bbox(contours)
    x0, y0, x1, y1 = box
    k = (y1 - y0) / (sy1 - sy0)
    w = min((sx1 - sx0) * k, x1 - x0)
    cx = (x0 + x1) / 2
    return fit(contours, (cx - w / 2, y0, cx + w / 2, y1))


def polygon(points):
    return [("M", [points[0]])] + [("L", [p]) for p in points[1:]]


def ellipse(cx, cy, rx, ry, clockwise=True):
    kx, ky = rx * KAPPA, ry * KAPPA
    c = [("M", [(cx + rx, cy)]),
         ("C", [(cx + rx, cy + ky), (cx + kx, cy + ry), (cx, cy + ry)]),
         ("C", [(cx - kx, cy + ry), (cx - rx, cy + ky), (cx - rx, cy)]),
         ("C", [(cx - rx, cy - ky), (cx - kx, cy - ry), (cx, cy - ry)]),
         ("C", [(cx + kx, cy - ry), (cx + rx, cy - ky), (cx + rx, cy)])]
    return c if clockwise else reverse(c)


def arc(cx, cy, rx, ry, a0, a1):
    """Cubic segments along an ellipse from angle a0 to a1 (radians, screen angles)."""
    n = max(1, int(math.ceil(abs(a1 - a0) / (math.pi / 2) - 1e-9)))
    out = []
    for i in range(n):
        t0 = a0 + (a1 - a0) * i / n
        t1 = a0 + (a1 - a0) * (i + 1) / n
        k = 4 / 3 * math.tan((t1 - t0) / 4)
        p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
        p1 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
        c1 = (p0[0] - k * rx * math.sin(t0), p0[1] + k * ry * math.cos(t0))
        c2 = (p1[0] + k * rx * math.sin(t1), p1[1] - k * ry * math.cos(t1))
        out.append(("C", [c1, c2, p1]))
    return out


def bow(contour, amount, seed=1):
    """Hand-drawn look: every straight edge becomes a slightly bowed curve, the bow
    alternating in a fixed pseudo-random pattern so the result is deterministic."""
    out = [contour[0]]
    ends = on_points(contour)
    segs = contour[1:] + [("L", [ends[0]])]
    cur = ends[0]
    for i, (kind, pts) in enumerate(segs):
        if kind == "L":
            e = pts[0]
            dx, dy = e[0] - cur[0], e[1] - cur[1]
            length = math.hypot(dx, dy)
            if length > 1e-9:
                s = amount * (((i * 7 + seed * 13) % 5) - 2) / 2.0
                nx, ny = -dy / length * s, dx / length * s
                c1 = (cur[0] + dx / 3 + nx, cur[1] + dy / 3 + ny)
                c2 = (cur[0] + 2 * dx / 3 + nx, cur[1] + 2 * dy / 3 + ny)
                if i == len(segs) - 1:
                    out.append(("C", [c1, c2, e]))
                else:
                    out.append(("C", [c1, c2, e]))
            cur = e
        else:
            out.append((kind, pts))
            cur = pts[-1]
    return out


def embolden(contour, amount):
    """Moves every point outward (for a clockwise-on-screen ink side) by about `amount`
    along the normal of the nearest on-curve point; suits densely sampled outlines."""
    ends = on_points(contour)
    n = len(ends)
    cw = False  # the ink lies on the same side of every contour, counters included
    normals = []
    for i in range(n):
        px, py = ends[i - 1]
        qx, qy = ends[(i + 1) % n]
        dx, dy = qx - px, qy - py
        length = math.hypot(dx, dy) or 1.0
        # Outward normal for a clockwise-on-screen contour (y down) is (-dy, dx).
        sx, sy = (-dy / length, dx / length) if cw else (dy / length, -dx / length)
        normals.append((sx * amount, sy * amount))
    out = []
    for i, (kind, pts) in enumerate(contour):
        ni = normals[i % n]
        if kind == "C":
            prev = normals[(i - 1) % n]
            c1 = (pts[0][0] + prev[0], pts[0][1] + prev[1])
            c2 = (pts[1][0] + ni[0], pts[1][1] + ni[1])
            e = (pts[2][0] + ni[0], pts[2][1] + ni[1])
            out.append(("C", [c1, c2, e]))
        else:
            out.append((kind, [(pts[0][0] + ni[0], pts[0][1] + ni[1])]))
    return out


def path_data(contours, decimals):
    parts = []

    def fmt(v):
        text = ("%." + str(decimals) + "f") % v
        if "." in text:
            text = text.rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text
    for c in contours:
        if c[-1][1][-1] != c[0][1][0]:
            c = c + [("L", [c[0][1][0]])]  # every subpath ends on its first point
        for kind, pts in c:
            parts.append(kind + " " + " ".join(fmt(p[0]) + " " + fmt(p[1]) for p in pts))
        parts.append("Z")
    return " ".join(parts)


def simplify(contour, tolerance):
    """Smoothing pass for densely sampled straight-edged outlines: drops every point that
    lies within `tolerance` of the line its kept neighbours span (Ramer-Douglas-Peucker on
    the closed polygon). Contours with curves are returned unchanged."""
    if any(kind == "C" for kind, _ in contour):
        return contour
    pts = on_points(contour)
    if len(pts) > 1 and pts[-1] == pts[0]:
        pts = pts[:-1]
    if len(pts) < 4:
        return contour
    # Split the ring at its first point and the point farthest from it.
    far = max(range(len(pts)), key=lambda i: math.hypot(pts[i][0] - pts[0][0], pts[i][1] - pts[0][1]))
    keep = {0, far}

    def deviation(p, a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        if length == 0:
            return math.hypot(p[0] - a[0], p[1] - a[1])
        return abs(dx * (a[1] - p[1]) - dy * (a[0] - p[0])) / length

    def run(i, j):  # indices along the ring, i < j (j may wrap past the end)
        stack = [(i, j)]
        while stack:
            i, j = stack.pop()
            if j - i < 2:
                continue
            a, b = pts[i % len(pts)], pts[j % len(pts)]
            k = max(range(i + 1, j), key=lambda m: deviation(pts[m % len(pts)], a, b))
            if deviation(pts[k % len(pts)], a, b) > tolerance:
                keep.add(k % len(pts))
                stack.extend([(i, k), (k, j)])

    run(0, far)
    run(far, len(pts))
    kept = [pts[i] for i in sorted(keep)]
    return polygon(kept)


# ---- offsetting of densely sampled outlines (the hand-written set) ----

def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def _cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def _unit(v):
    length = math.hypot(v[0], v[1])
    return (v[0] / length, v[1] / length) if length > 0 else (0.0, 0.0)


def _ring(points):
    """The distinct points of a closed polyline, without repeats."""
    out = []
    for p in points:
        if not out or math.hypot(p[0] - out[-1][0], p[1] - out[-1][1]) > 1e-9:
            out.append(p)
    while len(out) > 1 and math.hypot(out[0][0] - out[-1][0], out[0][1] - out[-1][1]) <= 1e-9:
        out.pop()
    return out


def _segment_hit(p, q, r, s):
    """The point where segments pq and rs cross, or None."""
    d1, d2 = _sub(q, p), _sub(s, r)
    den = _cross(d1, d2)
    if abs(den) < 1e-12:
        return None
    t = _cross(_sub(r, p), d2) / den
    u = _cross(_sub(r, p), d1) / den
    if 1e-9 < t < 1 - 1e-9 and 1e-9 < u < 1 - 1e-9:
        return (p[0] + t * d1[0], p[1] + t * d1[1])
    return None


def _remove_local_loops(pts, reach):
    """Cuts the small loops an offset leaves where an edge is shorter than the offset:
    where an edge crosses one of the next `reach` edges, the points between go and the
    crossing takes their place."""
    changed = True
    while changed and len(pts) > 3:
        changed = False
        n = len(pts)
        for i in range(n):
            p, q = pts[i], pts[(i + 1) % n]
            for k in range(2, min(reach, n - 2) + 1):
                j = (i + k) % n
                hit = _segment_hit(p, q, pts[j], pts[(j + 1) % n])
                if hit is not None:
                    # Keep pts[0..i], the crossing, pts[j+1..]; mind the wrap.
                    if i + k < n:
                        pts = pts[:i + 1] + [hit] + pts[i + k + 1:]
                    else:
                        pts = [hit] + pts[(i + k + 1) % n:i + 1]
                    changed = True
                    break
            if changed:
                break
    return pts


def offset_polygon(contour, amount, miter_limit=2.0, round_step=0.5):
    """Grows a straight-edged contour by `amount` on its ink side (the side embolden()
    grows, the same for outlines and counters): every edge moves out along its normal;
    convex corners keep their point (mitred) up to `miter_limit` and are rounded beyond;
    concave corners end where the moved edges cross, and loops shorter edges leave are
    cut. The result is a polygon."""
    pts = _ring(on_points(contour))
    n = len(pts)
    out = []
    for i in range(n):
        prev, cur, nxt = pts[i - 1], pts[i], pts[(i + 1) % n]
        da, db = _unit(_sub(cur, prev)), _unit(_sub(nxt, cur))
        na, nb = (da[1], -da[0]), (db[1], -db[0])
        turn = _cross(da, db)  # the sign says on which side the corner opens
        convex = turn * amount < 0
        cos_half = math.sqrt(max((1 + _dot(na, nb)) / 2, 0))
        if cos_half > 1e-6 and (not convex or 1 / cos_half <= miter_limit):
            if not convex and abs(turn) > 1e-3:
                # Concave: both moved edge ends; the loop between them is cut below.
                out.append((cur[0] + na[0] * amount, cur[1] + na[1] * amount))
                out.append((cur[0] + nb[0] * amount, cur[1] + nb[1] * amount))
            else:
                k = amount / (cos_half * cos_half * 2)
                out.append((cur[0] + (na[0] + nb[0]) * k, cur[1] + (na[1] + nb[1]) * k))
            continue
        # A sharp convex corner: an arc around the point.
        a0 = math.atan2(na[1], na[0])
        sweep = math.atan2(_cross(na, nb), _dot(na, nb))
        steps = max(1, int(math.ceil(abs(sweep) / round_step)))
        r = abs(amount)
        sign = 1 if amount > 0 else -1
        for s in range(steps + 1):
            a = a0 + sweep * s / steps
            out.append((cur[0] + sign * r * math.cos(a), cur[1] + sign * r * math.sin(a)))
    out = _remove_local_loops(out, 12)
    return polygon(out)



def reversed_loops(contour, reach=6):
    """Small loops that run against their contour: where an edge crosses one of the next
    `reach` edges and the points between wind the other way. Under the non-zero rule
    such a loop is a notch cut into the ink (or a spike out of it)."""
    pts = _ring(flatten(contour))
    n = len(pts)
    whole = signed_area(contour)
    found = []
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        for k in range(2, min(reach, n - 2) + 1):
            j = (i + k) % n
            hit = _segment_hit(p, q, pts[j], pts[(j + 1) % n])
            if hit is None:
                continue
            loop = [hit] + [pts[(i + m) % n] for m in range(1, k + 1)]
            area = sum(_cross(loop[m], loop[(m + 1) % len(loop)]) for m in range(len(loop))) / 2
            if area * whole < 0:
                found.append(p)
    return found
