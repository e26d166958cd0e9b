#!/usr/bin/python3
"""The floors of the acceptance figures, set from many seeded runs instead of one draw.

usage: floors.py measure ZORVI SOURCE_DIR WORK_DIR [--seeds 1-12] [--jobs N] [--styles A,B]
       floors.py write            (rules/*.json thresholds from measured_figures.json)
       floors.py check            (the thresholds are the rule applied to measured_figures.json)

`measure` runs the acceptance over every run seed and keeps, per style and judged
figure, the lowest and highest share in measured_figures.json. The rule: a figure
that was 1.0 on every seed is kept by construction and its floor is 1.0; any other
floor is the lowest share less a margin of 0.05, rounded down to a multiple of 0.05.
Judged figures: the root and approach shares of a walking bass, the drum-figure
share of a style with a drum figure. The acceptance run itself uses run seed 1, one
of the measured seeds, so it passes with the margin to spare; other seeds pass too
unless the tables change.
"""
import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import run_acceptance  # noqa: E402

RULES_DIR = os.path.join(HERE, "rules")
MEASURED = os.path.join(HERE, "measured_figures.json")
MARGIN = 0.05
STEP = 0.05
SHARES = ("rootShare", "approachShare", "drumFigureShare")


def floor_of(lowest, highest):
    if lowest >= 1.0 and highest >= 1.0:
        return 1.0
    return round(max(0.0, math.floor((lowest - MARGIN) / STEP + 1e-9) * STEP), 2)


def judged(rule):
    out = []
    if rule.get("walkingBass"):
        out += ["rootShare", "approachShare"]
    if rule.get("drumFigure"):
        out.append("drumFigureShare")
    return out


def parse_seeds(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def measure(args):
    seeds = parse_seeds(args.seeds)
    wanted = set(filter(None, args.styles.split(",")))
    spans = {}
    for seed in seeds:
        results, style_rules = run_acceptance.run(args.zorvi, args.source_dir, args.work,
                                                  args.jobs, wanted, seed)
        for result in results:
            if any("below the rules" not in f and "identical alternatives" not in f
                   for f in result["findings"]):
                print("\n".join(result["findings"]))
                return 1
            rule = style_rules.get(result["style"], (None, {}))[1] or {}
            for key in judged(rule):
                value = result["figures"][key]
                if value is None:
                    continue
                lo, hi = spans.setdefault(result["style"], {}).get(key, [value, value])
                spans[result["style"]][key] = [min(lo, value), max(hi, value)]
        print(f"seed {seed}: {len(results)} styles measured", flush=True)
    data = {"comment": "Lowest and highest share per style over the run seeds "
                       "(tests/styles/acceptance/floors.py measure).",
            "seeds": [seeds[0], seeds[-1]],
            "styles": {}}
    if wanted:  # the styles measured again replace theirs, the others stay
        data["styles"] = {k: v for k, v in load_measured()["styles"].items() if k not in wanted}
    data["styles"].update(spans)
    data["styles"] = {k: dict(sorted(v.items())) for k, v in sorted(data["styles"].items())}
    with open(MEASURED, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    return 0


def rules_files():
    for name in sorted(os.listdir(RULES_DIR)):
        if name.endswith(".json"):
            yield name, os.path.join(RULES_DIR, name)


def wanted_floors(data, measured):
    """{style: {figure: floor}} for every style the file names."""
    out = {}
    defaults = data.get("defaults", {})
    for style, own in data.get("styles", {}).items():
        rule = {**defaults, **own}
        spans = measured["styles"].get(style, {})
        out[style] = {k: floor_of(*spans[k]) for k in judged(rule) if k in spans}
    return out


def load_measured():
    with open(MEASURED, encoding="utf-8") as f:
        return json.load(f)


def write(_args):
    measured = load_measured()
    for _, path in rules_files():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        data = json.loads(text)
        indent = len(text.split("\n")[1]) - len(text.split("\n")[1].lstrip(" "))
        if "styles" not in data:
            continue
        thresholds = data.get("defaults", {}).get("thresholds", {})
        for key in SHARES:
            thresholds.pop(key, None)
        for style, floors in wanted_floors(data, measured).items():
            own = data["styles"][style].setdefault("thresholds", {})
            for key in SHARES:
                own.pop(key, None)
            own.update(floors)
            if not own:
                del data["styles"][style]["thresholds"]
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=indent or 1)
            f.write("\n")
    return 0


def check(_args):
    measured = load_measured()
    problems = []
    for name, path in rules_files():
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        defaults = data.get("defaults", {}).get("thresholds", {})
        for style, floors in wanted_floors(data, measured).items():
            have = {**defaults, **data["styles"][style].get("thresholds", {})}
            for key in SHARES:
                want = floors.get(key)
                if have.get(key) != want:
                    problems.append(f"{name} {style}: {key} is {have.get(key)}, the rule "
                                    f"gives {want}")
            rule = {**data.get("defaults", {}), **data["styles"][style]}
            for key in judged(rule):
                if key not in measured["styles"].get(style, {}):
                    problems.append(f"{name} {style}: {key} was never measured")
    print("\n".join(problems) or "every floor is the rule's")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    m = sub.add_parser("measure")
    m.add_argument("zorvi")
    m.add_argument("source_dir")
    m.add_argument("work")
    m.add_argument("--seeds", default="1-12")
    m.add_argument("--jobs", type=int, default=4)
    m.add_argument("--styles", default="", help="measure these styles again, keep the others")
    sub.add_parser("write")
    sub.add_parser("check")
    args = parser.parse_args()
    return {"measure": measure, "write": write, "check": check}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
