#!/usr/bin/env python3
"""The exit table with the Forums tab open, run many times: a manual run (not in CTest,
too slow for the suite), for a build with the sanitizers (the asan preset) and the
optimised one.

Each run starts the window on a forum served on loopback (with ZORVI_OTHER_USER=1 beside
a second user's window on the same display: its own home, runtime folder and session
bus, minimized), opens the Forums tab in one of four states and ends it one of three
ways:
  states: "loaded" (the web engine and its page loaded, no alert), "loading" (a page that
          takes 30 s to come), "dialog" (the forum's first-visit alert open),
          "escaped" (that alert closed with Escape, the page loaded);
  exits:  Ctrl+Q, SIGTERM, the window manager's close (_NET_CLOSE_WINDOW to openbox).
With the alert open, Ctrl+Q and the close are refused by it (counted), then tried again
once it is closed. The program must end by itself within its bound with status 0, with
no signal (a crash)
and no sanitizer report. Prints one line per run and the table's counts at the end.

usage: forum_exit_table.py ZORVI-PRO ZORVI [RUNS-PER-EXIT]
"""
import ctypes
import ctypes.util
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

STATES = ["loaded", "loading", "dialog", "escaped"]
EXITS = ["ctrl+q", "SIGTERM", "wm close"]
EXIT_SECONDS = 30
VISITED = "QWERTYUIOP"  # the forum browser's first-visit setting
PAGE = b"""<!DOCTYPE html><html><head><title>Local Forum</title></head><body>
<h1>Local Forum</h1><p><a href="/forums/rules.php">Forum Rules</a></p></body></html>"""


class Forum(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith("/slow/"):
            time.sleep(30)  # a page that is still loading at the exit
        try:
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(PAGE)))
            self.end_headers()
            self.wfile.write(PAGE)
        except OSError:
            pass  # the program went while the page was on its way


def close_by_window_manager(display, window):
    """Asks the window manager to close `window` (_NET_CLOSE_WINDOW on the root), as its
    close button does."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise AssertionError("no X display " + display)
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x11.XInternAtom(connection, b"_NET_CLOSE_WINDOW", 0)
    event.client.format = 32
    event.client.data[0] = 0
    event.client.data[1] = 2  # from a pager or tool, as the close button's source
    mask = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
    x11.XSendEvent(connection, x11.XDefaultRootWindow(connection), 0, mask,
                   ctypes.byref(event))
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    per_exit = int(sys.argv[3]) if len(sys.argv) == 4 else 50
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Forum)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    failures, counts, refused = [], {}, {}

    def set_home_page(home, slow):
        page = f"{base}/{'slow' if slow else 'forums'}/forum.php"
        sh.zorvi(cli, home, "defaults", "set", "FORUM_HOME_ADDRESS", page)

    def prepare(home):
        for key, value in {"FORUM_LOGIN_ADDRESS": f"{base}/forums/login.php",
                           "FORUM_MOBILE_LOGIN_ADDRESS": f"{base}/forums/mobile.php",
                           "FORUM_DOMAIN": "127.0.0.1"}.items():
            sh.zorvi(cli, home, "defaults", "set", key, value)
        set_home_page(home, False)

    env = {}
    if os.geteuid() == 0:  # the engine's sandbox refuses root; a test's choice only
        env["QTWEBENGINE_CHROMIUM_FLAGS"] = (
            os.environ.get("QTWEBENGINE_CHROMIUM_FLAGS", "") + " --no-sandbox").strip()
    with sh.Screen(program, cli=cli, prepare=prepare, wm=True, env=env) as s:
        s.get_started()
        other = start_other_user(s, program) if os.environ.get("ZORVI_OTHER_USER") else None
        try:
            run_table(s, per_exit, set_home_page, failures, counts, refused)
        finally:
            if other:
                other["program"].terminate()
                try:
                    other["program"].wait(60)
                except subprocess.TimeoutExpired:
                    other["program"].kill()
                subprocess.run(["kill", str(other["bus"])], check=False)
                shutil.rmtree(other["work"], ignore_errors=True)
    for (state, how), (runs, bad) in sorted(counts.items()):
        print(f"{how:9} {state:8} runs {runs:3}  failed {bad}")
    for how, times in refused.items():
        print(f"{how} refused while the alert was open: {times} times (ended once it closed)")
    return sh.report(failures, f"the exit table with the Forums tab ran clean "
                     f"({sum(r for r, _ in counts.values())} runs)")


def program_windows(s, pid):
    """The shown X windows of process `pid` titled as the main window."""
    def run(*args):
        return subprocess.run(["xdotool", *args], env=s.env, capture_output=True,
                              text=True).stdout
    return [w for w in run("search", "--onlyvisible", "--pid", str(pid)).split()
            if run("getwindowname", w).strip() == "Zorvi Pro"]


def start_other_user(s, program):
    """A second user's window on the same display: its own home, runtime folder and
    session bus (so it is not on this test's accessibility bus)."""
    work = tempfile.mkdtemp(prefix="zorvi-other-user-")
    env = dict(s.env, HOME=os.path.join(work, "user"), ZORVI_HOME=os.path.join(work, "home"),
               XDG_RUNTIME_DIR=os.path.join(work, "run"))
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    os.makedirs(env["HOME"])
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    bus = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True,
                         text=True, check=True).stdout
    pid = None
    for line in bus.splitlines():
        key, _, value = line.partition("=")
        if key == "DBUS_SESSION_BUS_ADDRESS":
            env[key] = value.rstrip(";").strip("'")
        elif key == "DBUS_SESSION_BUS_PID":
            pid = int(value.rstrip(";"))
    log = open(os.path.join(work, "program.log"), "w")
    other = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)

    def its_window():
        found = program_windows(s, other.pid)
        return found[0] if found else None
    # Kept out of the way of this test's clicks and keys: minimized, as a user leaves it.
    s.xdotool("windowminimize", "--sync", sh.wait("the other user's window", its_window, 120))
    return {"program": other, "bus": pid, "work": work}


def run_table(s, per_exit, set_home_page, failures, counts, refused):
    def launch():
        """Starts the window again; makes sure the bus's app is this one."""
        s._launch()
        pid = s.children[-1].pid
        if s.app.get_process_id() != pid:
            raise AssertionError("the accessibility bus shows another program's window")

    def main_window():
        found = program_windows(s, s.children[-1].pid)
        return int(found[0]) if found else None

    def forum_tab(state):
        s.click(s.wait_showing("page tab", "Forums"))
        s.wait_showing("push button", "Home", 60)
        if state in ("dialog", "escaped"):
            s.wait_showing("push button", "Cancel", 60)
            if state == "escaped":
                # The alert takes the keyboard as a user gives it (a click on its text),
                # then Escape closes it.
                alert = s.wait_showing("alert", "Forums")
                s.click(s.find("label", under=alert)[0])
                s.key("Escape")
                s.wait_gone("push button", "Cancel")
        if state in ("loaded", "escaped"):
            s.wait("the forum's page", lambda: s.find("link", "Forum Rules", showing=False), 60)
        if state == "loading":
            time.sleep(1)

    s.xdotool("windowactivate", "--sync", main_window())
    code = s.quit()  # the first start's welcome is done: every run starts anew
    if code != 0:
        failures.append(f"the first start's quit ended with {code}")
    # A run split over several processes: ZORVI_TABLE_FROM=N starts this one at run N.
    for number in range(int(os.environ.get("ZORVI_TABLE_FROM", "0")), per_exit * len(EXITS)):
        how = EXITS[number % len(EXITS)]
        state = STATES[(number // len(EXITS)) % len(STATES)]
        case = f"run {number + 1}: {state}, {how}"
        sh.zorvi(s.cli, s.home, "defaults", "set", VISITED,
                 "NO" if state in ("dialog", "escaped") else "YES")
        set_home_page(s.home, state == "loading")
        launch()
        started = time.monotonic()
        runs, bad = counts.get((state, how), (0, 0))
        try:
            forum_tab(state)
        except AssertionError as error:
            failures.append(f"{case}: {error}")
            print(failures[-1], flush=True)
            if bad == 0:
                s.grab(path=os.path.abspath(f"forum_exit_table-{state}-{how}.png"))
            bad += 1
        running = s.children[-1]

        def end():
            if how == "ctrl+q":
                s.xdotool("windowactivate", "--sync", main_window())
                s.key("ctrl+q")
            elif how == "SIGTERM":
                running.send_signal(signal.SIGTERM)
            else:
                close_by_window_manager(s.env["DISPLAY"], main_window())
        end()
        if state == "dialog" and how != "SIGTERM":
            # The open alert is modal: the window under it takes neither Ctrl+Q nor its
            # close. Once it is closed, the exit is tried again.
            try:
                running.wait(5 * sh.TIME_SCALE)
            except subprocess.TimeoutExpired:
                refused[how] = refused.get(how, 0) + 1
                alert = s.wait_showing("alert", "Forums")
                s.click(s.find("push button", "Cancel", under=alert)[0])
                s.wait_gone("alert", "Forums")
                end()
        try:
            code = running.wait(EXIT_SECONDS * sh.TIME_SCALE)
        except subprocess.TimeoutExpired:
            failures.append(f"{case}: still runs {EXIT_SECONDS * sh.TIME_SCALE:.0f} s after")
            running.kill()
            code = running.wait()
        s.children.pop()
        found = s.sanitizer_reports()
        failed = code != 0 or bool(found)
        if code != 0:
            failures.append(f"{case}: ended with {code}" +
                            (f" ({signal.Signals(-code).name})" if code < 0 else ""))
        if found:
            failures.append(f"{case}: the sanitizers reported:\n{found[:4000]}")
            return  # the log holds it: later runs would repeat it
        counts[(state, how)] = (runs + 1, bad + (1 if failed else 0))
        print(f"{case}: status {code} after {time.monotonic() - started:.1f} s", flush=True)


if __name__ == "__main__":
    sh.run(main)
