"""Checks over a style's pattern tables (src/styles/data/tables/<ClassName>.tsv):
no two alternatives of one key identical, and which rows are still stand-ins."""
import os
import re

HEX_BYTE = re.compile(r"[0-9A-Fa-f]{2}")


def read_rows(tables_dir, class_name):
    """[(table, key, provenance, text)] of a style's file; [] when it has none."""
    path = os.path.join(tables_dir, class_name + ".tsv")
    if not os.path.exists(path):
        return []
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 4:
                rows.append(tuple(parts[:4]))
    return rows


def identical_alternatives(rows):
    """["table key"] for every key that holds the same text twice (spacing and the case
    of hex bytes aside; placeholders such as m1 and M1 differ)."""
    seen, duplicates = {}, []
    for table, key, _, text in rows:
        normal = " ".join(t.upper() if HEX_BYTE.fullmatch(t) else t for t in text.split())
        bucket = seen.setdefault((table, key), set())
        if normal in bucket:
            duplicates.append(f"{table} {key}")
        bucket.add(normal)
    return sorted(set(duplicates))


def fixture_share(rows):
    """Share of rows still marked "fixture"."""
    if not rows:
        return 0.0
    return sum(1 for r in rows if r[2] == "fixture") / len(rows)


def final_lengths(rows, table, ticks):
    """Lengths of the final-chord entries ("0", "p0", "0n", ...) of one table."""
    out = set()
    for t, key, _, text in rows:
        body = key[1:] if key.startswith("p") else key
        if t == table and body.startswith("0"):
            out.add(ticks(text))
    return out
