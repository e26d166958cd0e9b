#!/usr/bin/env python3
"""The forum screens as a screen reader finds them, over the AT-SPI bus, on a forum served
on loopback (no internet): the Forums tab's toolbar and its first-visit alert, the page
of the local forum with its links, the share browser the song screen's Share > Share
Chord Chart > Forums opens, and the song search's sections and rows (a recording of the
music folder, the store's answer from the local server, the web rows), each by name and
role.

Runs the program as accessibility_tree.py does (whose set-up it uses), with every forum
and search address pointed at the local server by its defaults key; skipped where Xvfb,
the AT-SPI bus or pyatspi is missing.

usage: forum_accessibility.py ZORVI-PRO ZORVI
"""
import http.server
import json
import os
import struct
import subprocess
import sys
import threading
import time
import wave
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessibility_tree as tree  # noqa: E402

SONG = "Breaks and N.C."
PAGE = b"""<!DOCTYPE html><html><head><title>Local Forum</title></head><body>
<h1>Local Forum</h1><p><a href="/forums/rules.php">Forum Rules</a></p>
<p><a href="/forums/showthread.php?t=1">Charts of the week</a></p></body></html>"""


def png():
    """A 2 x 2 grey PNG: the store's artwork."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\x80\x80\x80" * 2 for _ in range(2))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


class Forum(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        if os.environ.get("DUMP"):
            print("SERVED", self.path, file=sys.stderr)

    def do_GET(self):
        port = self.server.server_address[1]
        if self.path.startswith("/forums/"):
            body, kind = PAGE, "text/html"
        elif self.path.startswith("/search"):
            body = json.dumps({"resultCount": 2, "results": [
                {"trackName": "Breaks (Studio)", "artistName": "The Local Trio",
                 "collectionName": "Loopback Sessions",
                 "artworkUrl100": f"http://127.0.0.1:{port}/art.png",
                 "trackViewUrl": f"http://127.0.0.1:{port}/track/1?uo=4"},
                {"trackName": "Breaks (Live)", "artistName": "The Local Trio",
                 "collectionName": "On Stage",
                 "artworkUrl100": f"http://127.0.0.1:{port}/art.png",
                 "trackViewUrl": f"http://127.0.0.1:{port}/track/2?uo=4"}]}).encode()
            kind = "application/json"
        elif self.path == "/art.png":
            body, kind = png(), "image/png"
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def start_forum():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Forum)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def prepare_home(zorvi, port):
    base = f"http://127.0.0.1:{port}"

    def prepare(env):
        settings = {
            "FORUM_HOME_ADDRESS": f"{base}/forums/forum.php?styleid=13",
            "FORUM_LOGIN_ADDRESS": f"{base}/forums/login.php?do=login",
            "FORUM_MOBILE_LOGIN_ADDRESS": f"{base}/forums/mobile.php?do=login",
            "FORUM_DOMAIN": "127.0.0.1",
            "PRODUCT_SITE_DOMAIN": "product.invalid",
            "WEB_SEARCH_DOMAIN": "search.invalid",
            "STORE_SEARCH_ADDRESS": f"{base}/search?entity=song&attribute=songTerm&term=",
            "VIDEO_SEARCH_ADDRESS": f"{base}/results?search_query=",
            "WEB_SEARCH_ADDRESS": f"{base}/search?q=",
        }
        for key, value in settings.items():
            subprocess.run([zorvi, "--home", env["ZORVI_HOME"], "defaults", "set", key, value],
                           env=env, check=True, stdout=subprocess.DEVNULL)
        music = os.path.join(env["HOME"], "Music", "Live")
        os.makedirs(music)
        with wave.open(os.path.join(music, SONG + " (live).wav"), "wb") as recording:
            recording.setnchannels(1)
            recording.setsampwidth(2)
            recording.setframerate(8000)
            recording.writeframes(b"\x00\x00" * 800)
    return prepare


def press(acc):
    action = acc.queryAction()
    if action.nActions:
        action.doAction(0)


def key(pyatspi, *syms):
    for sym in syms:
        pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
        time.sleep(0.3)


DOWN, RETURN = 0xFF54, 0xFF0D


def web_engine_mapped(pid):
    """Whether the program's process has the web engine's library in its memory."""
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        return "libQt6WebEngineCore" in maps.read()


def check(pyatspi, app):
    failures = []

    def showing(role, name):
        found = tree.find_all(app, tree.role_named(role, name))
        return [a for a in found if a.getState().contains(pyatspi.STATE_SHOWING)]

    def expect(role, name, where):
        if not showing(role, name):
            failures.append(f"{where} has no {role} {name!r}")

    start = tree.wait_for("the welcome sheet", lambda: showing("push button", "Get Started"))
    press(start[0])
    tree.wait_for("the welcome sheet to close", lambda: not showing("push button", "Get Started"))

    # The web engine is loaded with the first forum page, not at the start.
    pid = app.get_process_id()
    if web_engine_mapped(pid):
        failures.append("the web engine was loaded before the Forums tab was opened")

    # The Forums tab: its toolbar, the first-visit alert, and the local forum's page.
    tabs = tree.find_all(app, lambda a: a.getRoleName() == "page tab list")[0]
    press(tree.find_all(tabs, tree.role_named("page tab", "Forums"))[0])
    tree.wait_for("the forum browser", lambda: showing("push button", "Home"))
    if not web_engine_mapped(pid):
        failures.append("the Forums tab shows its browser without the web engine loaded")
    for name in ["Back", "Forward", "Reload", "Home", "Help", "Open in web browser"]:
        expect("push button", name, "the Forums tab")
    cancel = tree.wait_for("the first-visit alert", lambda: showing("push button", "Cancel"), 60)
    expect("push button", "Tutorial", "the first-visit alert")
    press(cancel[0])
    try:
        tree.wait_for("the local forum's links",
                      lambda: showing("link", "Forum Rules") or
                      [a for a in tree.find_all(app, tree.role_named("link", "Forum Rules"))], 60)
        if not tree.find_all(app, tree.role_named("link", "Charts of the week")):
            failures.append("the forum page has no link 'Charts of the week'")
    except AssertionError:
        failures.append("the local forum's page never showed its link 'Forum Rules'")
        if os.environ.get("DUMP"):
            for doc in tree.find_all(app, lambda a: a.getRoleName() == "document web"):
                print("DOC", doc.name, doc.childCount, doc.getState().getStates())
                for a in tree.find_all(doc, lambda a: True):
                    print("NODE", a.getRoleName(), repr(a.name))

    # A song on the song screen, then its Share menu.
    press(tree.find_all(tabs, tree.role_named("page tab", "Songs"))[0])
    row = tree.wait_for("the song's row", lambda: showing("table cell", SONG))
    box = row[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")

    def share_menu(*path):
        """Opens the Share menu and takes each step's item with the keys, each step once
        its menu (the Share menu, then a submenu) has opened."""
        share = tree.wait_for("the Share button", lambda: showing("push button", "Share"))[0]
        tree.screen.popup(lambda: press(share), "the Share menu")
        for i, downs in enumerate(path):
            if i + 1 < len(path):
                tree.screen.popup(lambda: key(pyatspi, *([DOWN] * downs), RETURN), "a submenu")
            else:
                key(pyatspi, *([DOWN] * downs), RETURN)

    # Share Chord Chart (the first item), then Forums (the third): the share browser.
    share_menu(1, 3)
    tree.wait_for("the share browser", lambda: showing("push button", "Done"), 60)
    # The Forums tab is hidden under the Songs tab: what shows is the sheet's.
    for name in ["Back", "Forward", "Reload", "Home", "Help"]:
        expect("push button", name, "the share browser")
    if showing("push button", "Open in web browser"):
        failures.append("the share browser shows the share item")
    # The paste message comes over it; then Done closes it.
    for button in showing("push button", "OK"):
        press(button)
    tree.wait_for("the paste message to close", lambda: not showing("push button", "OK"), 30)
    press(showing("push button", "Done")[-1])
    tree.wait_for("the share browser to close", lambda: not showing("push button", "Done"), 30)

    # The song search (the fourth item of the Share menu).
    share_menu(4)

    def rows():
        return [a.name for a in tree.find_all(app, lambda a: a.getState().contains(
            pyatspi.STATE_SHOWING) and a.getRoleName() in ("tree item", "table cell", "list item"))]

    tree.wait_for("the song search's store rows",
                  lambda: any(n.startswith("Breaks (Studio)") for n in rows()), 60)
    names = rows()
    for wanted in ["Music Library", "iTunes Store", SONG + " (live)", "Breaks (Studio)",
                   "Breaks (Live)", "YouTube", "Web"]:
        if not any(n == wanted or n.startswith(wanted + ",") for n in names):
            failures.append(f"the song search has no row {wanted!r} (rows: {names})")
    return failures


if __name__ == "__main__":
    forum = start_forum()
    flags = os.environ.get("QTWEBENGINE_CHROMIUM_FLAGS", "") + " --disable-gpu"
    if os.geteuid() == 0:
        flags += " --no-sandbox"  # the engine's sandbox refuses root; a test's choice only
    os.environ["QTWEBENGINE_CHROMIUM_FLAGS"] = flags.strip()
    # The program itself asks the web engine for the pages' content on the bus.
    os.environ.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)
    tree.prepare = prepare_home(sys.argv[2], forum.server_address[1])
    tree.check = check
    try:
        sys.exit(tree.main())
    finally:
        forum.shutdown()
