#!/usr/bin/python3
"""Style acceptance: every catalogue style generates the acceptance charts with
`zorvi generate`; mido reads every file back; the frame is checked and the musical
figures are measured and printed per style. A frame finding always fails; a figure
fails only below (or above) a threshold that the style's rules file sets.

usage: run_acceptance.py ZORVI SOURCE_DIR WORK_DIR [--jobs N] [--styles A,B] [--json FILE]
                         [--seed N]

Every file is generated with a seed of its own, drawn from the run's seed (default 1),
the style and the chart, so a run gives the same files and figures every time and a
figure's floor never meets a lucky or unlucky draw. floors.py measures the figures
over many run seeds and sets the floors from them. Each style's first chart is
generated twice: the two files must be byte-identical.

Chart x chorus plan: each style plays every chart once; the chorus count (1, 2, 3)
and the count-in setting (0, 1, 3, 2) rotate with the style's and the chart's
index, so every chart meets every chorus count and count-in across the catalogue
and every style plays all three chorus counts. Charts a style must refuse (x/8 in
swing styles, anything but 4/4 in double time) check the refusal's message key.
"""
import argparse
import json
import os
import subprocess
import sys
import zlib
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import charts  # noqa: E402
import midi_checks  # noqa: E402
import musical  # noqa: E402
import performance  # noqa: E402
import rules as rules_module  # noqa: E402
import tables  # noqa: E402

COUNT_INS = [0, 1, 3, 2]


def tables_dir(source_dir):
    return os.path.join(source_dir, "src", "styles", "data", "tables")


def display_name(record):
    return record["pack"] + "-" + record["name"]


def plan(style_index, chart_index):
    choruses = 1 + (style_index + chart_index) % 3
    count_in = COUNT_INS[(style_index + 2 * chart_index) % len(COUNT_INS)]
    return choruses, count_in


def file_seed(run_seed, record, chart):
    """The generator's seed for one file: stable across runs and independent of the
    catalogue's order, so adding a style leaves the others' files alone."""
    return zlib.crc32(f"{run_seed}/{record['className']}/{chart.name}".encode())


def count_in_choice(setting):
    """The command's --count-in bars for a stored COUNT_IN_BARS code (3 none, 0 one bar,
    1 two bars, 2 automatic, given as 3)."""
    return 0 if setting == 3 else setting + 1


def generate(zorvi, home, chart, record, choruses, count_in, path, seed):
    env = dict(os.environ, ZORVI_HOME=home, QT_QPA_PLATFORM="offscreen")
    command = [zorvi, "generate", "--chart", chart.tokens(), "--title", chart.name,
               "--style", display_name(record), "--tempo", str(record["defaultTempo"]),
               "--choruses", str(choruses), "--count-in", str(count_in_choice(count_in)),
               "--seed", str(seed), "-o", path]
    return subprocess.run(command, capture_output=True, text=True, env=env)


def run_style(job):
    zorvi, source_dir, work, style_index, record, rule, run_seed = job
    label = display_name(record)
    home = os.path.join(work, "home", record["className"])
    os.makedirs(home, exist_ok=True)
    result = {"style": record["className"], "display": label, "files": 0, "refusals": 0,
              "findings": [], "figures": {}}
    roots, approaches, drums = musical.Tally(), musical.Tally(), musical.Tally()
    missing = {}
    # Bluegrass's drums part plays the accompaniment layer, not a kit.
    layer = record["className"] == "PopBluegrass"
    figure = [] if layer else (rule or {}).get("drumFigure", [])
    tolerance = (rule or {}).get("tolerance", musical.DEFAULT_TOLERANCE)
    rows = tables.read_rows(tables_dir(source_dir), record["className"])
    finals = {"Piano": tables.final_lengths(rows, "rhythms", midi_checks.text_ticks),
              "Bass": tables.final_lengths(rows, "lines", midi_checks.text_ticks)}
    if record["className"] == "PopBluegrass":
        layer = tables.read_rows(tables_dir(source_dir), "PopBluegrassAcc")
        finals["Layer"] = tables.final_lengths(layer, "rhythms", midi_checks.text_ticks)
    finals = {k: v for k, v in finals.items() if v}
    skipped = set((rule or {}).get("skipCharts", []))
    for chart_index, chart in enumerate(charts.acceptance_charts(source_dir)):
        refusal = performance.refusal(chart, record)
        if chart.name in skipped and not refusal:
            continue
        choruses, count_in = plan(style_index, chart_index)
        where = f"{label} / {chart.name} x{choruses} count-in {count_in}"
        path = os.path.join(work, f"{record['className']}-{chart.name}.mid")
        seed = file_seed(run_seed, record, chart)
        run = generate(zorvi, home, chart, record, choruses, count_in, path, seed)
        if refusal:
            if run.returncode != 1 or refusal not in run.stderr:
                result["findings"].append(f"{where}: expected the refusal {refusal}, got exit "
                                          f"{run.returncode}: {run.stderr.strip()[:200]}")
            else:
                result["refusals"] += 1
            continue
        if run.returncode != 0:
            result["findings"].append(f"{where}: zorvi generate failed: {run.stderr.strip()[:300]}")
            continue
        try:
            midi, tracks = midi_checks.read(path)
        except Exception as error:  # noqa: BLE001 - any parse failure is a finding
            result["findings"].append(f"{where}: mido cannot read the file: {error}")
            continue
        result["files"] += 1
        if result["files"] == 1:
            again = generate(zorvi, home, chart, record, choruses, count_in, path + ".again",
                             seed)
            if again.returncode != 0 or not same_bytes(path, path + ".again"):
                result["findings"].append(f"{where}: seed {seed} gave a different file on a "
                                          f"second run")
        count_in_ticks, played = performance.performance(chart, record, choruses, count_in,
                                                         record["defaultTempo"])
        for problem in midi_checks.check_frame(midi, tracks, record, count_in_ticks, played,
                                               finals):
            result["findings"].append(f"{where}: {problem}")
        if len(tracks) < 3:
            continue
        r, a = musical.bass_figures(tracks[1].notes, played, tolerance)
        roots.merge(r)
        approaches.merge(a)
        if figure:
            d, m = musical.drum_figure(tracks[2].notes, played, figure, tolerance)
            drums.merge(d)
            for name, count in m.items():
                missing[name] = missing.get(name, 0) + count
    identical = [d for d in tables.identical_alternatives(rows)
                 if d not in (rule or {}).get("identicalAllowed", [])]
    result["figures"] = {
        "rootShare": roots.share(), "rootCount": [roots.hits, roots.total],
        "approachShare": approaches.share(), "approachCount": [approaches.hits, approaches.total],
        "drumFigureShare": drums.share() if figure else None,
        "drumFigureCount": [drums.hits, drums.total], "drumFigureMissing": missing,
        "identicalAlternatives": len(identical), "identicalKeys": identical[:10],
        "fixtureShare": tables.fixture_share(rows),
    }
    result["findings"] += threshold_findings(label, rule, result["figures"])
    return result


def same_bytes(a, b):
    with open(a, "rb") as f, open(b, "rb") as g:
        return f.read() == g.read()


def threshold_findings(label, rule, figures):
    """Figures below (identical alternatives: above) the thresholds the rule sets. A
    figure with nothing to count (no drum kit, no walking bass) is not judged."""
    if not rule:
        return []
    out = []
    thresholds = rule.get("thresholds", {})
    judged = ["drumFigureShare"] + (["rootShare", "approachShare"] if rule.get("walkingBass") else [])
    for key in judged:
        value = figures[key]
        if key in thresholds and value is not None and value < thresholds[key]:
            out.append(f"{label}: {key} {fmt(value)} is below the rules' {thresholds[key]}")
    # a repeat the rules do not allow fails even where no threshold is set
    if figures["identicalAlternatives"] > thresholds.get("identicalAlternatives", 0):
        out.append(f"{label}: {figures['identicalAlternatives']} keys hold identical "
                   f"alternatives ({', '.join(figures['identicalKeys'])})")
    return out


def fmt(value):
    return "-" if value is None else f"{value:.2f}"


def figure_line(result, rule_file, rule):
    f = result["figures"]
    walking = "walking" if (rule or {}).get("walkingBass") else "bass"
    drums = (f"drum figure {fmt(f['drumFigureShare'])} ({f['drumFigureCount'][0]}/"
             f"{f['drumFigureCount'][1]})") if f.get("drumFigureShare") is not None else "drum figure -"
    return (f"{result['style']:<28} files {result['files']:>2} refused {result['refusals']}  "
            f"{walking} root {fmt(f.get('rootShare'))} ({f['rootCount'][0]}/{f['rootCount'][1]})  "
            f"approach {fmt(f.get('approachShare'))} ({f['approachCount'][0]}/"
            f"{f['approachCount'][1]})  {drums}  identical {f['identicalAlternatives']}  "
            f"fixture {f['fixtureShare']:.0%}  rules {rule_file or '-'}")


def load_rules(source_dir):
    """(catalogue records, {class name: (rules file, rule)}); RulesError on a bad file."""
    styles_json = os.path.join(source_dir, "src", "styles", "data", "styles.json")
    with open(styles_json, encoding="utf-8") as f:
        records = [r for r in json.load(f) if not r.get("layerOnly")]
    fixture_styles = [r["className"] for r in records
                      if any(row[2] == "fixture"
                             for row in tables.read_rows(tables_dir(source_dir), r["className"]))]
    style_rules = rules_module.load(os.path.join(HERE, "rules"),
                                    {r["className"] for r in records}, fixture_styles)
    return records, style_rules


def run(zorvi, source_dir, work, jobs=2, wanted=(), seed=1):
    """The results of every (wanted) style, with the style rules they were judged by."""
    os.makedirs(work, exist_ok=True)
    records, style_rules = load_rules(source_dir)
    work_jobs = [(zorvi, source_dir, work, i, r,
                  style_rules.get(r["className"], (None, None))[1], seed)
                 for i, r in enumerate(records) if not wanted or r["className"] in wanted]
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(run_style, work_jobs)), style_rules


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zorvi")
    parser.add_argument("source_dir")
    parser.add_argument("work")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--styles", default="")
    parser.add_argument("--json", default="")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    try:
        results, style_rules = run(args.zorvi, args.source_dir, args.work, args.jobs,
                                   set(filter(None, args.styles.split(","))), args.seed)
    except rules_module.RulesError as error:
        print(f"rules: {error}")
        return 1
    findings = []
    for result in results:
        rule_file, rule = style_rules.get(result["style"], (None, None))
        print(figure_line(result, rule_file, rule))
        findings += result["findings"]
    for finding in findings:
        print(finding)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(results, f, indent=1)
    files = sum(r["files"] for r in results)
    refusals = sum(r["refusals"] for r in results)
    print(f"seed {args.seed}: {len(results)} styles, {files} files read, {refusals} refusals "
          f"checked, {len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
