#!/usr/bin/env python3
"""Checks the edges between the modules of src/ and the wiring rules; prints each problem.

Module edges: a file of src/MODULE may include its own module and the modules ALLOWED
lists for it, nothing else. The table holds the edges the code uses today, no more, so a
new edge is a decision made here (with its reason), not a side effect. Who includes whom:
  model: foundation; library, chords: foundation, model; engine: foundation, model,
  chords; styles: those and engine; audio: foundation, engine; player: foundation,
  model, engine, audio; gfx: foundation; glyphs: gfx; chart: foundation, model, chords,
  gfx, glyphs; ui: every core module; cli: every core module and the ui kit (the icon
  sheet of `zorvi icons`); app: foundation, model, library, audio, player, gfx, glyphs,
  ui.
Inside ui/: the kit (ui/kit) and the bridge (ui/events) include no other ui folder, the
platform stand-ins (ui/platform) only the kit, the web engine (ui/web_engine, loaded at
run time) none, and a screen folder the kit, the
platform, the bridge (but forums, which needs none) and the screens listed for it (forums the web engine's surface; the
editor works over the song screen's view; the song screen hosts the player's controls
and the strips and pages through the lists).

Qt: Widgets only in ui/ and app/; Gui only in ui/, app/, the gfx backends, the chart
(its clipboard copy) and cli (the drawing commands); the meta-object system (Q_OBJECT,
signals, properties) only in ui/ and app/.

Names declared once: a notification name ("..._NOTIFICATION...") is spelled in the
*_notifications.h header of the module that posts it and posted or observed through
that header's constant; a settings key of the settings table
(resources/settings/settings_defaults.json) is spelled only in foundation/settings_keys.h,
except a key that is also a localisation key (the More screen's row titles
"LOW_CPU_MODE" and "VERSION"), which cannot be told apart.

Usage: check_dependencies.py SRC_DIR (exit 1 on any problem)
"""
import json
import re
import sys
from pathlib import Path

ALLOWED = {
    "foundation": set(),
    "model": {"foundation"},
    "library": {"foundation", "model"},
    "chords": {"foundation", "model"},
    "engine": {"foundation", "model", "chords"},
    "styles": {"foundation", "model", "chords", "engine"},
    "audio": {"foundation", "engine"},
    "player": {"foundation", "model", "engine", "audio"},
    "gfx": {"foundation"},
    "glyphs": {"gfx"},
    "chart": {"foundation", "model", "chords", "gfx", "glyphs"},
    "cli": {"foundation", "model", "library", "chords", "engine", "styles", "audio", "player",
            "gfx", "glyphs", "chart",
            "ui"},  # the icon kit's contact sheet (zorvi icons)
}
CORE = set(ALLOWED) - {"cli"}
ALLOWED["ui"] = CORE | {"ui"}
# The window reaches the chart, the engine and the styles through the screens.
ALLOWED["app"] = {"foundation", "model", "library", "audio", "player", "gfx", "glyphs", "ui"}

WIDGETS_OK = {"ui", "app"}
GUI_OK = {"ui", "app", "gfx", "chart", "cli"}

UI_SCREENS = {"more", "song", "editor", "library", "chords", "player", "forums"}
UI_SHARED = {"kit", "events", "platform"}
UI_ALLOWED = {"kit": set(), "events": set(), "platform": {"kit"}}
UI_ALLOWED.update({screen: set(UI_SHARED) for screen in UI_SCREENS})
UI_ALLOWED["forums"] -= {"events"}
# The web engine is loaded at run time and may use no symbol of the program: it includes
# no other folder; the forums reach it through its surface header alone.
UI_ALLOWED["web_engine"] = set()
UI_ALLOWED["forums"] |= {"web_engine"}
UI_ALLOWED["editor"] |= {"song"}
# The song screen hosts the control bar and tray, the diagram strips, and pages
# through the lists' sources; the others reach it through signals wired in app/.
UI_ALLOWED["song"] |= {"player", "chords", "library"}

SETTINGS_HEADER = Path("foundation/settings_keys.h")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
WIDGET_NAMES = re.compile(r"^(QtWidgets/|Q(Application|Widget|MainWindow|Label|PushButton|"
                          r"Dialog|LineEdit|TableView|ListView|TreeView|AbstractItemView|"
                          r"StyledItemDelegate|Layout|BoxLayout|VBoxLayout|HBoxLayout|"
                          r"GridLayout|ScrollArea|TabBar|TabWidget|Splitter|StackedWidget|"
                          r"MessageBox|Menu|Action|ToolButton|Slider|ComboBox|CheckBox|"
                          r"Frame|StatusBar|ToolBar)$)")
GUI_NAMES = re.compile(r"^(QtGui/|Q(Painter|PainterPath|Image|Pixmap|Color|Font|FontMetrics|"
                       r"FontMetricsF|FontDatabase|PdfWriter|Pen|Brush|Transform|Polygon|"
                       r"PolygonF|GuiApplication|Icon|RawFont|LinearGradient|Gradient|"
                       r"PaintDevice|Region|TextLayout|Palette|KeyEvent|MouseEvent|"
                       r"PaintEvent|Cursor|Screen|Clipboard|Window)$)")


META_OBJECT_OK = {"ui", "app"}
META_OBJECT = re.compile(r"\b(Q_OBJECT|Q_GADGET|Q_PROPERTY|Q_SIGNALS|Q_SLOTS|Q_EMIT|Q_ENUM|"
                         r"Q_INVOKABLE|signals:|slots:)")
NOTIFICATION_LITERAL = re.compile(r'"([A-Z0-9_]*_NOTIFICATION[A-Z0-9_]*)"')
# A name spelled where it is posted or observed, whatever its form.
POSTED_LITERAL = re.compile(r'\b(?:post|addObserver)\(\s*(?:QStringLiteral\(|QString::fromLatin1\(|'
                            r'QString::fromUtf8\(|QLatin1String\(|QString\()?\s*"([^"]*)"')
NOTIFICATION_HEADER = "_notifications.h"
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def code_of(text: str) -> str:
    """The text without its comments (names quoted in comments are documentation)."""
    return COMMENT.sub("", text)


def wiring_problems(sources: list[tuple[Path, str, str]]) -> list[str]:
    """Meta-object macros outside the interface, notification names outside their header."""
    problems = []
    spelled: dict[str, set[Path]] = {}
    for path, module, code in sources:
        if module not in META_OBJECT_OK:
            for macro in sorted(set(m.group(1) for m in META_OBJECT.finditer(code))):
                problems.append(f"{path}: {macro} outside ui/ and app/")
        for name in NOTIFICATION_LITERAL.findall(code):
            if not path.name.endswith(NOTIFICATION_HEADER):
                problems.append(f"{path}: notification name \"{name}\" outside a "
                                f"*{NOTIFICATION_HEADER} header (use its constant)")
            spelled.setdefault(name, set()).add(path)
        for name in POSTED_LITERAL.findall(code):
            problems.append(f"{path}: notification \"{name}\" posted or observed by its literal "
                            f"name (use the constant of its *{NOTIFICATION_HEADER} header)")
    for name, paths in sorted(spelled.items()):
        if len(paths) > 1:
            where = ", ".join(str(p) for p in sorted(paths))
            problems.append(f"notification name \"{name}\" is spelled in several headers: {where}")
    return problems


def ui_area_problems(path: Path, src: Path, text: str) -> list[str]:
    """The edges between ui/kit, ui/events, ui/platform and the screen folders."""
    parts = path.relative_to(src).parts
    if len(parts) < 3:
        return []  # a file of ui/ itself
    area = parts[1]
    allowed = UI_ALLOWED.get(area)
    if allowed is None:
        return [f"{path}: ui folder '{area}' is not in the ui table"]
    problems = []
    for name in INCLUDE.findall(text):
        pieces = name.split("/")
        if len(pieces) >= 3 and pieces[0] == "ui" and pieces[1] != area \
                and pieces[1] not in allowed:
            problems.append(f"{path}: ui/{area} may not include {name}")
    return problems


def settings_keys(src: Path) -> set[str]:
    """The table's single keys that are not also localisation keys."""
    table = src.parent / "resources" / "settings" / "settings_defaults.json"
    rows = json.loads(table.read_text(encoding="utf-8"))["rows"]
    keys = {row["key"] for row in rows if "scope" not in row}
    for path in (src.parent / "resources" / "strings").rglob("*.json"):
        data = json.loads(path.read_text(encoding="utf-8"))
        if isinstance(data, dict):
            keys -= set(data)
    return keys


def settings_problems(path: Path, src: Path, code: str, keys: set[str]) -> list[str]:
    if path.relative_to(src) == SETTINGS_HEADER:
        return []
    problems = []
    for match in LITERAL.finditer(code):
        if match.group(1) in keys:
            line = code.count("\n", 0, match.start()) + 1
            problems.append(f"{path}:{line}: settings key \"{match.group(1)}\" spelled outside "
                            f"{SETTINGS_HEADER} (use foundation::settings)")
    return problems


def main(src: Path) -> int:
    problems = []
    keys = settings_keys(src)
    sources = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".hpp", ".cpp", ".cc"}:
            continue
        module = path.relative_to(src).parts[0]
        allowed = ALLOWED.get(module)
        if allowed is None:
            problems.append(f"{path}: module '{module}' is not in the architecture table")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        sources.append((path, module, code_of(text)))
        for name in INCLUDE.findall(text):
            first = name.split("/")[0]
            if first in ALLOWED and first != module and first not in allowed:
                problems.append(f"{path}: {module} may not include {name}")
            if WIDGET_NAMES.match(name) and module not in WIDGETS_OK:
                problems.append(f"{path}: Qt Widgets ({name}) outside ui/ and app/")
            if GUI_NAMES.match(name) and module not in GUI_OK:
                problems.append(f"{path}: Qt Gui ({name}) outside ui/, app/ and gfx")
        if module == "ui":
            problems += ui_area_problems(path, src, text)
        problems += settings_problems(path, src, sources[-1][2], keys)
    problems += wiring_problems(sources)
    for line in problems:
        print(line)
    print(f"{len(problems)} dependency problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
