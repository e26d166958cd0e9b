"""Loads the per-family rules files (rules/*.json; the format is described in
rules/README.md) and gives each style its merged rule."""
import json
import os

THRESHOLDS = ("rootShare", "approachShare", "drumFigureShare", "identicalAlternatives",
              "partLoudnessSpreadDb")


class RulesError(Exception):
    pass


def _merge(defaults, own):
    rule = dict(defaults)
    for key, value in own.items():
        if key == "thresholds":
            rule["thresholds"] = {**defaults.get("thresholds", {}), **value}
        else:
            rule[key] = value
    return rule


def _validate(name, rule):
    for key in rule.get("thresholds", {}):
        if key not in THRESHOLDS:
            raise RulesError(f"{name}: unknown threshold {key!r}")
    for element in rule.get("drumFigure", []):
        for field in ("name", "notes", "positions"):
            if field not in element:
                raise RulesError(f"{name}: drum figure element without {field!r}")


def load(rules_dir, class_names, fixture_styles):
    """{class name: (rules file, rule)}; styles named in no file get no rule, except
    stand-in styles, which take a file's defaults when it sets "fixtureStyles"."""
    named, fallback = {}, None
    for file in sorted(os.listdir(rules_dir)):
        if not file.endswith(".json"):
            continue
        with open(os.path.join(rules_dir, file), encoding="utf-8") as f:
            try:
                data = json.load(f)
            except json.JSONDecodeError as error:
                raise RulesError(f"{file}: {error}") from error
        defaults = data.get("defaults", {})
        for style, own in data.get("styles", {}).items():
            if style not in class_names:
                raise RulesError(f"{file}: no style {style!r} in the catalogue")
            if style in named:
                raise RulesError(f"{file}: {style} already has rules in {named[style][0]}")
            rule = _merge(defaults, own)
            _validate(f"{file} {style}", rule)
            named[style] = (file, rule)
        if data.get("fixtureStyles"):
            _validate(file, defaults)
            fallback = (file, defaults)
    if fallback:
        for style in fixture_styles:
            named.setdefault(style, fallback)
    return named
