"""A minimal TrueType reader: outlines of simple and composite glyphs as cubic contours.

Only what the glyph tool needs: cmap format 4, loca/glyf, quadratic segments turned
into exact cubics. Coordinates are font units with y up.
"""
import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        num = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(num):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack(">H", self.data[base + 2:base + 4])[0]
        for i in range(count):
            pid, eid, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if struct.unpack(">H", self.data[sub:sub + 2])[0] == 4 and pid in (0, 3):
                return self._cmap4(sub)
        raise ValueError("no cmap format 4")

    def _cmap4(self, sub):
        d = self.data
        segx2 = struct.unpack(">H", d[sub + 6:sub + 8])[0]
        n = segx2 // 2
        ends = struct.unpack(">%dH" % n, d[sub + 14:sub + 14 + segx2])
        starts = struct.unpack(">%dH" % n, d[sub + 16 + segx2:sub + 16 + 2 * segx2])
        deltas = struct.unpack(">%dh" % n, d[sub + 16 + 2 * segx2:sub + 16 + 3 * segx2])
        ro_base = sub + 16 + 3 * segx2
        ranges = struct.unpack(">%dH" % n, d[ro_base:ro_base + segx2])
        table = {}
        for i in range(n):
            for c in range(starts[i], ends[i] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[i] == 0:
                    g = (c + deltas[i]) & 0xFFFF
                else:
                    addr = ro_base + 2 * i + ranges[i] + 2 * (c - starts[i])
                    g = struct.unpack(">H", d[addr:addr + 2])[0]
                    if g:
                        g = (g + deltas[i]) & 0xFFFF
                table[c] = g
        return table

    def _glyph_range(self, gid):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * gid:loca + 4 * gid + 8])
        else:
            a, b = struct.unpack(">HH", self.data[loca + 2 * gid:loca + 2 * gid + 4])
            a, b = a * 2, b * 2
        glyf = self.tables["glyf"][0]
        return glyf + a, b - a

    def contours(self, char):
        """Contours of a character: lists of ('M'|'L'|'C', points) with cubic segments."""
        return [to_cubic(c) for c in self._quad_contours(self.cmap[ord(char)])]

    def _quad_contours(self, gid):
        off, length = self._glyph_range(gid)
        if length == 0:
            return []
        d = self.data
        n = struct.unpack(">h", d[off:off + 2])[0]
        if n < 0:
            return self._composite(off + 10)
        ends = struct.unpack(">%dH" % n, d[off + 10:off + 10 + 2 * n])
        p = off + 10 + 2 * n
        ilen = struct.unpack(">H", d[p:p + 2])[0]
        p += 2 + ilen
        count = ends[-1] + 1
        flags = []
        while len(flags) < count:
            f = d[p]
            p += 1
            flags.append(f)
            if f & 8:
                r = d[p]
                p += 1
                flags.extend([f] * r)
        xs, ys = [], []
        for coords, short_bit, same_bit in ((xs, 2, 16), (ys, 4, 32)):
            v = 0
            for f in flags:
                if f & short_bit:
                    delta = d[p]
                    p += 1
                    v += delta if f & same_bit else -delta
                elif not f & same_bit:
                    v += struct.unpack(">h", d[p:p + 2])[0]
                    p += 2
                coords.append(v)
        out, start = [], 0
        for e in ends:
            out.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, e + 1)])
            start = e + 1
        return out

    def _composite(self, p):
        d = self.data
        out = []
        while True:
            flags, gid = struct.unpack(">HH", d[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", d[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", d[p:p + 2])
                p += 2
            if flags & 8:
                p += 2
            elif flags & 0x40:
                p += 4
            elif flags & 0x80:
                p += 8
            for c in self._quad_contours(gid):
                out.append([(x + dx, y + dy, on) for x, y, on in c])
            if not flags & 0x20:
                return out


def to_cubic(points):
    """One quadratic TrueType contour as a cubic contour starting on an on-curve point."""
    n = len(points)
    # Expand implied on-curve points between consecutive off-curve ones.
    full = []
    for i in range(n):
        x, y, on = points[i]
        nx, ny, non = points[(i + 1) % n]
        full.append((x, y, on))
        if not on and not non:
            full.append(((x + nx) / 2, (y + ny) / 2, True))
    start = next(i for i, p in enumerate(full) if p[2])
    full = full[start:] + full[:start]
    contour = [("M", [(full[0][0], full[0][1])])]
    i, m = 1, len(full)
    while i <= m:
        x, y, on = full[i % m]
        px, py = contour[-1][1][-1]
        if on:
            contour.append(("L", [(x, y)]))
            i += 1
        else:
            ex, ey, _ = full[(i + 1) % m]
            c1 = (px + 2 * (x - px) / 3, py + 2 * (y - py) / 3)
            c2 = (ex + 2 * (x - ex) / 3, ey + 2 * (y - ey) / 3)
            contour.append(("C", [c1, c2, (ex, ey)]))
            i += 2
    # Drop a closing line that returns onto the start point.
    if contour[-1][0] == "L" and contour[-1][1][0] == contour[0][1][0]:
        contour.pop()
    return contour
