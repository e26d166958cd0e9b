#!/usr/bin/env python3
"""The window as a screen reader finds it, through the desktop's accessibility bus.

Starts zorvi-pro on a fresh home under a private X server (Xvfb), a private session
bus and the AT-SPI bus, then reads the window's accessibility tree with pyatspi:
the four tabs with their names and roles, the transport, list, edit and share buttons,
the title list's rows; and presses the More tab through its accessibility action, as a
screen reader does, and sees the More screen's rows come on screen. Skips (77) where Xvfb,
the AT-SPI bus or pyatspi is missing.

usage: accessibility_tree.py ZORVI-PRO
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(why):
    print("skip:", why)
    sys.exit(77)


def find_all(acc, pred, out=None, depth=0):
    out = [] if out is None else out
    if depth > 60:
        return out
    try:
        if pred(acc):
            out.append(acc)
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                find_all(child, pred, out, depth + 1)
    except Exception:  # a node that went away while it was read
        pass
    return out


def role_named(role, name):
    return lambda a: a.getRoleName() == role and a.name == name


def wait_for(what, probe, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.3)
    raise AssertionError("timed out waiting for " + what)


def check(pyatspi, app):
    failures = []
    frames = find_all(app, role_named("frame", "Zorvi Pro"))
    if not frames:
        failures.append("no frame named Zorvi Pro")
    lists = wait_for("the tab bar", lambda: find_all(app, lambda a: a.getRoleName() == "page tab list"))
    tabs = [a.name for a in find_all(lists[0], lambda a: a.getRoleName() == "page tab")]
    if tabs != ["Songs", "Playlists", "Forums", "More"]:
        failures.append(f"page tabs {tabs}")
    # The song screen's control bar and its navigation bar's buttons.
    for name in ["Play", "Stop", "Sort", "New Song", "Share", "Editor",
                 "Chord Chart Settings", "Help", "Full Screen"]:
        if not find_all(app, role_named("push button", name)):
            failures.append(f"no push button {name!r}")
    # The desktop's keys are named in the descriptions of the controls they stand for.
    for role, name, description in [("push button", "Play", "Play (Space)"),
                                     ("push button", "Help", "Help (F1)"),
                                     ("text", "Search", "Search (Ctrl+F)")]:
        found = [a.description for a in find_all(app, role_named(role, name))]
        if description not in found:
            failures.append(f"the {role} {name!r} describes itself as {found}, not {description!r}")
    if not find_all(app, role_named("table cell", "Breaks and N.C.")):
        failures.append("the title list has no row 'Breaks and N.C.'")

    def showing(name):
        items = find_all(app, role_named("list item", name))
        return any(a.getState().contains(pyatspi.STATE_SHOWING) for a in items)

    more = find_all(lists[0], role_named("page tab", "More"))[0]
    action = more.queryAction()
    action.doAction(0)
    wait_for("the More tab", lambda: lists[0].name == "More")
    wait_for("the More screen's rows", lambda: showing("Restore Exercise Songs"))
    return failures


# A check may set this to prepare the fresh home (its environment given) before the
# program starts: settings, files, servers.
prepare = None


def main():
    program = sys.argv[1]
    xvfb = shutil.which("Xvfb")
    dbus = shutil.which("dbus-launch")
    if not xvfb or not dbus or not os.path.exists(BUS_LAUNCHER):
        skip("Xvfb, dbus-launch or the AT-SPI bus launcher is missing")
    try:
        import pyatspi  # noqa: F401  (Debian's python3-pyatspi, for /usr/bin/python3)
    except ImportError:
        skip("pyatspi is missing")
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, HOME=os.path.join(work, "user"), ZORVI_HOME=os.path.join(work, "home"),
                   XDG_RUNTIME_DIR=os.path.join(work, "run"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        os.makedirs(env["HOME"])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        display = f":{100 + os.getpid() % 800}"
        env["DISPLAY"] = display
        children = []
        try:
            children.append(subprocess.Popen([xvfb, display, "-screen", "0", "1400x900x24",
                                              "-nolisten", "tcp"], env=env,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            # A loaded machine starts the server slowly; the program must not try first.
            socket = f"/tmp/.X11-unix/X{display[1:]}"
            wait_for("the X server", lambda: os.path.exists(socket), 60)
            out = subprocess.run([dbus, "--sh-syntax"], env=env, capture_output=True, text=True,
                                 check=True).stdout
            for line in out.splitlines():
                if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
                    env["DBUS_SESSION_BUS_ADDRESS"] = line.split("=", 1)[1].rstrip(";").strip("'")
                if line.startswith("DBUS_SESSION_BUS_PID="):
                    bus_pid = int(line.split("=", 1)[1].rstrip(";"))
            children.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(1)
            if prepare:
                prepare(env)
            children.append(subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL))
            os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
            import pyatspi
            desktop = pyatspi.Registry.getDesktop(0)

            def application():
                for i in range(desktop.childCount):
                    app = desktop.getChildAtIndex(i)
                    if app is not None and app.name == "Zorvi Pro" and \
                            find_all(app, lambda a: a.getRoleName() == "table cell"):
                        return app
                return None

            app = wait_for("the window on the accessibility bus", application, 120)
            failures = check(pyatspi, app)
        finally:
            for child in reversed(children):
                child.terminate()
                try:
                    child.wait(10)
                except subprocess.TimeoutExpired:
                    child.kill()
            try:
                os.kill(bus_pid, 15)
            except Exception:
                pass
    for failure in failures:
        print("FAIL", failure)
    print("accessibility tree checked" if not failures else "")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
