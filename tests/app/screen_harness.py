#!/usr/bin/env python3
"""Drives the running window as a person does: through the X server and the screen.

A helper for the window tests under tests/app, not a framework. A `Screen` starts
zorvi-pro on its own Xvfb (a free display), its own session bus and accessibility bus
and its own ZORVI_HOME, so any number of such tests run side by side. Controls are
found by accessible role and name over AT-SPI; pointer clicks, wheel notches and keys
go to their screen positions through the X server (XTest, by xdotool); pictures are
grabs of the whole screen (the server's framebuffer, what `import -window root` reads),
not of a widget. Waits poll a condition against a deadline instead of sleeping.

    import screen_harness as sh

    def main():
        with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
            s.get_started()                      # the first start's welcome sheet
            row = s.wait_showing("table cell", "Breaks and N.C.")
            s.click(row)
            s.wait("the song screen", lambda: s.showing("push button", "Editor"))
            before = s.settled(s.box(list_view))   # a picture once it stops changing
            s.wheel(list_view, 3); s.wheel(list_view, -3)
            assert s.settled(s.box(list_view)) == before
            s.zorvi("defaults", "get", "TRANSPOSITION_PREFERENCE")  # stored state
        return sh.report(failures)

    if __name__ == "__main__": sh.run(main)    # skips (77) without Xvfb, buses, tools

One Screen per process: pyatspi binds to the bus of the first Screen started. Pass
`scale=2` for the 2x look (a screen twice as large; boxes, clicks and grabs in its
pixels), `wm=True` for a window manager (openbox) where focus and window states matter,
`env={...}` for more of the program's environment, `prepare=fn(home)` to fill
the home before the start (settings through `zorvi --home`, files); after a quit,
`s.restart()` starts the program again on the same home and display. Register a script with
`zorvi_screen_test(app.NAME script.py)` in tests/app/CMakeLists.txt: it gets the
program and the zorvi command as its two arguments. `python3 screen_harness.py
ZORVI-PRO ZORVI` checks the harness itself.
"""
import mmap
import os
import random
import re
import shutil
import socket as socketlib
import struct
import subprocess
import sys
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SKIP = 77
# How much longer everything takes in this build: the sanitizer preset sets
# ZORVI_TEST_TIME_SCALE, and every wait's bound (and a test's own time bounds) scales.
TIME_SCALE = max(1.0, float(os.environ.get("ZORVI_TEST_TIME_SCALE") or 1))


class Skip(Exception):
    """What the machine lacks for a test through the screen."""


def run(main):
    """Runs a test's main: its exit status, or 77 when a Skip is raised."""
    try:
        sys.exit(main())
    except Skip as why:
        print("skip:", why)
        sys.exit(SKIP)


def report(failures, done="checked through the screen"):
    for failure in failures:
        print("FAIL", failure)
    if not failures:
        print(done)
    return 1 if failures else 0


def wait(what, probe, seconds=30.0, every=0.1):
    """The first true value of probe() before the deadline (scaled by TIME_SCALE);
    AssertionError after it. A probe that raises (a node that went away) counts as not yet."""
    end = time.monotonic() + seconds * TIME_SCALE
    while True:
        try:
            value = probe()
        except Exception:  # noqa: BLE001  (the tree changes while it is read)
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(every)


def zorvi(cli, home, *args):
    """Runs `zorvi --home HOME args...`; its stdout, stripped (AssertionError on failure).
    For a Screen's prepare, which fills the home before the program starts."""
    done = subprocess.run([cli, "--home", home, *map(str, args)], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"zorvi {' '.join(map(str, args))}: {done.stderr.strip()}")
    return done.stdout.strip()


def find_all(acc, pred, out=None, depth=0):
    """Every node under acc (acc included) for which pred holds."""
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
    except Exception:  # noqa: BLE001  (a node that went away while it was read)
        pass
    return out


# A chart row's pitch, in heights of its playback highlight (a bar's box).
ROW_PITCH_PER_BAR_LINE = 48.3 / 33


def is_highlight_yellow(r, g, b):
    """The default playback highlight's yellow on the chart's white page."""
    return r > 215 and g > 215 and b < 170


# The highlight's yellow found in C, not pixel by pixel: each channel of the packed RGB
# bytes is mapped to 1 where it is as yellow needs it (bytes.translate), the three are
# anded as big integers, and the runs of ones are found with a regular expression. A
# watch that looks at the chart several times a second stays that fast on a loaded
# machine.
_HIGH = bytes(1 if v > 215 else 0 for v in range(256))
_LOW = bytes(1 if v < 170 else 0 for v in range(256))
_RUN = re.compile(b"\x01+")


def yellow_runs(picture):
    """The runs of highlight-yellow pixels, (y, first x, last x) each, row by row."""
    rgb, width = picture.rgb, picture.width
    count = width * picture.height
    if count == 0:
        return []
    mask = (int.from_bytes(rgb[0::3].translate(_HIGH), "big")
            & int.from_bytes(rgb[1::3].translate(_HIGH), "big")
            & int.from_bytes(rgb[2::3].translate(_LOW), "big")).to_bytes(count, "big")
    runs = []
    for match in _RUN.finditer(mask):
        start, end = match.start(), match.end() - 1
        while start <= end:
            y, x = divmod(start, width)
            last = min(end, (y + 1) * width - 1)
            runs.append((y, x, last - y * width))
            start = last + 1
    return runs


def _sampled(first, last, step):
    """How many multiples of step lie from first to last."""
    return max(0, last // step - -(-first // step) + 1)


def highlight_box(picture):
    """The box (left, top, right, bottom) of the highlight's yellow in the picture, or
    None where fewer than 40 of every other pixel in each direction are yellow."""
    count, box = 0, None
    for y, first, last in yellow_runs(picture):
        if y % 2:
            continue
        n = _sampled(first, last, 2)
        if not n:
            continue
        count += n
        left, right = first + first % 2, last - last % 2
        box = ((left, y, right, y) if box is None else
               (min(box[0], left), box[1], max(box[2], right), y))
    return box if count >= 40 else None


def highlight_rows(picture):
    """The rows of the picture (every other one) that the highlight's yellow crosses,
    more than three of every fourth pixel in the row; an empty list when none."""
    counts = {}
    for y, first, last in yellow_runs(picture):
        if y % 2 == 0:
            counts[y] = counts.get(y, 0) + _sampled(first, last, 4)
    return sorted(y for y, n in counts.items() if n > 3)

class Picture:
    """A grab of the screen (or of a box of it) as packed RGB bytes."""

    def __init__(self, width, height, rgb, origin=(0, 0)):
        self.width, self.height, self.rgb, self.origin = width, height, rgb, origin

    def __eq__(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def pixel(self, x, y):
        """(r, g, b) at x, y of the picture."""
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def differing(self, other):
        """How many pixels differ from a picture of the same size."""
        a, b = self.rgb, other.rgb
        return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])

    def save(self, path):
        """Writes the picture as a PNG (or any type ImageMagick knows by the name)."""
        ppm = b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb
        subprocess.run(["convert", "ppm:-", path], input=ppm, check=True)


def _parse_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height, top = int(fields[1]), int(fields[2]), int(fields[3])
    if fields[0] != b"P6" or top != 255:
        raise ValueError("not an 8-bit PPM")
    return width, height, data[pos + 1:pos + 1 + 3 * width * height]


class Screen:
    """zorvi-pro on a private X server with its own buses and home; see the module's doc."""

    def __init__(self, program, cli=None, size=(1400, 900), env=None, prepare=None, scale=1,
                 wm=False):
        self.program, self.cli, self.scale, self.wm = program, cli, scale, wm
        self.size = (size[0] * scale, size[1] * scale)
        self.extra_env, self.prepare = dict(env or {}), prepare
        if scale != 1:
            self.extra_env["QT_SCALE_FACTOR"] = str(scale)
        self.children, self.bus_pid, self.app = [], None, None

    def __enter__(self):
        for tool in ("Xvfb", "dbus-launch", "xdotool", "import") + (
                ("openbox", "xprop") if self.wm else ()):
            if not shutil.which(tool):
                raise Skip(tool + " is missing")
        if not os.path.exists(BUS_LAUNCHER):
            raise Skip("the AT-SPI bus launcher is missing")
        try:
            import pyatspi  # noqa: F401  (Debian's python3-pyatspi, for /usr/bin/python3)
        except ImportError:
            raise Skip("pyatspi is missing") from None
        self.work = tempfile.TemporaryDirectory(prefix="zorvi-screen-")
        try:
            self._start(self.work.name)
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None and kind is not Skip and hasattr(self, "log"):
            # What the screen showed when the test gave up, beside the test's output.
            name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
            shot = os.path.abspath(f"{name}-failed.png")
            try:
                self.grab(path=shot)
                print("the screen at the failure:", shot, file=sys.stderr)
            except Exception:  # noqa: BLE001  (the server may be gone)
                pass
            self.log.flush()
            with open(self.log.name, errors="replace") as log:
                tail = log.read()[-3000:]
            if tail:
                print("zorvi-pro's output:\n" + tail, file=sys.stderr)
            with open(self.xlog.name, errors="replace") as log:
                print("Xvfb's output:\n" + log.read()[-3000:], file=sys.stderr)
            print("Xvfb", "runs" if self.children[0].poll() is None else "ended", self.env.get("DISPLAY"), file=sys.stderr)
        for child in reversed(self.children):
            child.terminate()
            try:
                # A build with the sanitizers checks for leaks as the program ends.
                child.wait(60 if child is self.children[-1] else 10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        self.children = []
        if getattr(self, "_screen_map", None):
            self._screen_map[-1].close()
        self._screen_map = None
        found = self.sanitizer_reports() if hasattr(self, "log") else ""
        if self.bus_pid:
            try:
                os.kill(self.bus_pid, 15)
            except OSError:
                pass
            self.bus_pid = None
        self.work.cleanup()
        if found and kind is None:
            raise AssertionError("the sanitizers reported faults of zorvi-pro:\n" + found)
        return False

    def sanitizer_reports(self):
        """What AddressSanitizer, LeakSanitizer or UBSan wrote to the program's output
        (a build with the sanitizers, the asan preset): the reports, or "" when clean."""
        self.log.flush()
        with open(self.log.name, errors="replace") as log:
            lines = log.read().splitlines()
        starts = [i for i, line in enumerate(lines) if "ERROR: AddressSanitizer" in line
                  or "ERROR: LeakSanitizer" in line or ": runtime error: " in line]
        if not starts:
            return ""
        report = "\n".join(lines[starts[0]:starts[0] + 400])
        print(report, file=sys.stderr)
        return report

    def _start(self, work):
        self.home = os.path.join(work, "home")
        env = dict(os.environ, HOME=os.path.join(work, "user"), ZORVI_HOME=self.home,
                   XDG_RUNTIME_DIR=os.path.join(work, "run"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        env.update(self.extra_env)
        os.makedirs(env["HOME"])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        os.makedirs(self.home)
        self.xlog = open(os.path.join(work, "xvfb.log"), "w")
        env["DISPLAY"] = self._start_server(env)
        if self.wm:
            self._start_window_manager(env)
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True,
                             text=True, check=True).stdout
        for line in out.splitlines():
            key, _, value = line.partition("=")
            if key == "DBUS_SESSION_BUS_ADDRESS":
                env[key] = value.rstrip(";").strip("'")
            elif key == "DBUS_SESSION_BUS_PID":
                self.bus_pid = int(value.rstrip(";"))
        self.env = env
        self.children.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait("the accessibility bus", self._bus_ready, 30)
        if self.prepare:
            self.prepare(self.home)
        self.log = open(os.path.join(work, "program.log"), "w")
        # pyatspi reads the bus address from this process's environment when imported.
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        import pyatspi
        self.pyatspi = pyatspi
        self._launch()

    def _launch(self):
        """Starts zorvi-pro and waits for its window on the accessibility bus."""
        program = subprocess.Popen([self.program], env=self.env, stdout=self.log,
                                   stderr=subprocess.STDOUT)
        self.children.append(program)
        desktop = self.pyatspi.Registry.getDesktop(0)

        def application():
            if program.poll() is not None:
                raise SystemExit(f"zorvi-pro ended with {program.returncode}")
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "Zorvi Pro" and find_all(
                        app, lambda a: a.getRoleName() == "table cell"):
                    return app
            return None

        self.app = wait("the window on the accessibility bus", application, 120, 0.3)

    def restart(self, seconds=30.0, between=None, status=0):
        """After the test has quit the program (Ctrl+Q, say): waits for it to end, with
        exit status `status` (0, or 1 for a quit that left changes unstored), and starts
        it again on the same home and display; `between()`, when given, runs once it has
        ended (settings changed through `zorvi`, say)."""
        program = self.children.pop()
        try:
            code = program.wait(seconds)
        except subprocess.TimeoutExpired:
            self.children.append(program)
            raise AssertionError(f"zorvi-pro still runs {seconds:.0f} s after the quit") from None
        if code != status:
            raise AssertionError(f"zorvi-pro ended with {code} at the quit, not {status}")
        if between:
            between()
        self._launch()

    def _start_server(self, env):
        """Starts Xvfb on a free display; its name. A server given a display whose lock
        another holds ends at once without touching that display's sockets (which
        -displayfd's scan can do), so tests started together just try another number."""
        width, height = self.size
        framebuffer = os.path.join(self.work.name, "framebuffer")
        os.makedirs(framebuffer, exist_ok=True)
        for _ in range(30):
            number = random.randrange(200, 3000)
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            server = subprocess.Popen(
                # -noreset: the server must not reset when its last client goes (the
                # probe below, the bus launcher), or the program's connection fails.
                # -fbdir: the screen's pixels in a file that grabs read (see grab);
                # -nocursor: no pointer drawn into them, as a grab through the server
                # leaves it out.
                ["Xvfb", f":{number}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                 "-noreset", "-nocursor", "-fbdir", framebuffer],
                env=env, stdout=self.xlog, stderr=subprocess.STDOUT)
            socket, lock = f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock"

            def ours():
                with open(lock) as held:
                    if int(held.read().strip()) != server.pid:
                        return False
                # Listening (a file left by an earlier server answers nothing).
                with socketlib.socket(socketlib.AF_UNIX) as probe:
                    probe.connect(socket)
                return True
            try:
                wait("the X server", lambda: server.poll() is not None or ours(), 60)
            except AssertionError:
                server.kill()
                server.wait()
                continue
            if server.poll() is None:
                self.children.append(server)
                return f":{number}"
        # Installed but not starting is a fault of the machine or the harness, not a
        # missing tool: the test fails, saying so.
        raise AssertionError("Xvfb did not start on any of 30 free displays")

    def _start_window_manager(self, env):
        """Starts openbox on the display and waits until it manages the screen (its
        check window on the root), so the window gets a frame, the focus and states."""
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=self.xlog,
                                   stderr=subprocess.STDOUT)
        self.children.append(manager)

        def managing():
            if manager.poll() is not None:
                raise SystemExit(f"openbox ended with {manager.returncode}")
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True)
            return "window id" in probe.stdout
        wait("the window manager", managing, 30)

    def _bus_ready(self):
        probe = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                               capture_output=True)
        return probe.returncode == 0

    def alive(self):
        """Whether the program still runs (a crash ends it)."""
        return self.children[-1].poll() is None

    def find(self, role, name=None, showing=True, under=None):
        """Nodes of the role (and the name, when given: a text, or a test of the name such
        as `lambda n: n.startswith("Tempo")`) on screen (or all, showing=False)."""
        state = self.pyatspi.STATE_SHOWING

        def named(a):
            return name is None or (name(a.name or "") if callable(name) else a.name == name)

        def pred(a):
            return (a.getRoleName() == role and named(a)
                    and (not showing or a.getState().contains(state)))
        return find_all(under or self.app, pred)

    showing = find

    def wait(self, what, probe, seconds=30.0):
        """As the module's wait, failing at once when the program has ended."""
        def alive_probe():
            if not self.alive():
                raise SystemExit(f"zorvi-pro ended with {self.children[-1].returncode} "
                                 f"while waiting for {what}")
            return probe()
        return wait(what, alive_probe, seconds)

    def wait_showing(self, role, name=None, seconds=30.0):
        """The first node of the role and name once it is on screen."""
        return self.wait(f"{role} {name!r} on screen", lambda: self.find(role, name), seconds)[0]

    def wait_gone(self, role, name=None, seconds=30.0):
        self.wait(f"{role} {name!r} to leave the screen", lambda: not self.find(role, name), seconds)

    def box(self, acc):
        """(x, y, width, height) of a node on the screen, in the screen's pixels (the
        tree gives the program's own, which the scale factor makes larger). Asked again
        while the program is too busy to answer (a slow build's main thread)."""
        def extents():
            e = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
            return tuple(v * self.scale for v in (e.x, e.y, e.width, e.height))
        return self.wait("the program to say where a control is", extents)

    def _point(self, target):
        if isinstance(target, tuple) and len(target) == 2:
            return target
        x, y, w, h = target if isinstance(target, tuple) else self.box(target)
        return (x + w // 2, y + h // 2)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def move(self, target):
        """Moves the pointer to a node's middle, a box's middle or a point (x, y)."""
        x, y = self._point(target)
        # A move with --sync waits for the pointer to move: not where it is already.
        here = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env,
                              capture_output=True, text=True).stdout.split()
        if {f"X={int(x)}", f"Y={int(y)}"} <= set(here):
            return
        self.xdotool("mousemove", "--sync", x, y)

    def click(self, target, button=1, repeat=1):
        """A real press and release of a mouse button at the target (see move)."""
        self.move(target)
        self.xdotool("click", "--repeat", repeat, "--delay", 80, button)

    def wheel(self, target, notches):
        """Wheel notches over the target: positive turns down (toward later rows)."""
        self.move(target)
        if notches:
            self.xdotool("click", "--repeat", abs(notches), "--delay", 60, 5 if notches > 0 else 4)

    def key(self, *names):
        """Keys by X keysym name, each pressed and released: key("Tab"), key("ctrl+f")."""
        self.xdotool("key", "--delay", 60, *names)

    def type(self, text):
        self.xdotool("type", "--delay", 40, text)

    def grab(self, box=None, path=None):
        """A Picture of the whole screen, or of a box (x, y, w, h) of it (the part on the
        screen); also saved as path. Read from the server's framebuffer where it has one
        in a file (a grab then costs no process and no round trip, loaded machine or
        not), else with `import -window root`."""
        screen = self._framebuffer()
        if screen is None:
            data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                  env=self.env, capture_output=True, check=True).stdout
            width, height, rgb = _parse_ppm(data)
            screen = (width, height, 3, 3 * width, 0, rgb)
        width, height, size, line, start, pixels = screen
        x, y, w, h = box if box else (0, 0, width, height)
        # The part of the box on the screen (a scrolled view can reach past it).
        left, top = max(x, 0), max(y, 0)
        x, y, w, h = left, top, max(0, min(x + w, width) - left), max(0, min(y + h, height) - top)
        rows = b"".join(pixels[start + (y + r) * line + size * x:
                               start + (y + r) * line + size * (x + w)] for r in range(h))
        if size == 4:
            # The server's 32-bit pixels, blue, green, red and a pad byte each.
            rgb = bytearray(3 * w * h)
            rgb[0::3], rgb[1::3], rgb[2::3] = rows[2::4], rows[1::4], rows[0::4]
            rows = bytes(rgb)
        picture = Picture(w, h, rows, (x, y))
        if path:
            picture.save(path)
        return picture

    def _framebuffer(self):
        """The screen as Xvfb keeps it in its framebuffer file (an XWD image): (width,
        height, bytes a pixel, bytes a line, where the pixels start, the mapped file), or
        None without one of the expected layout (32-bit pixels, red, green, blue masks,
        least significant byte first)."""
        if getattr(self, "_screen_map", None) is None:
            path = os.path.join(self.work.name, "framebuffer", "Xvfb_screen0")
            if not os.path.exists(path):
                return None
            with open(path, "rb") as file:
                mapped = mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ)
            fields = struct.unpack(">25I", mapped[:100])
            header, width, height, order, bits, line = (fields[0], fields[4], fields[5],
                                                        fields[7], fields[11], fields[12])
            masks, colours = fields[14:17], fields[19]
            if bits != 32 or order != 0 or masks != (0xff0000, 0xff00, 0xff):
                mapped.close()
                self._screen_map = False
                return None
            self._screen_map = (width, height, 4, line, header + 12 * colours, mapped)
        return self._screen_map or None

    def settled(self, box=None, seconds=15.0, quiet=0.4):
        """A grab once the screen (or the box) stayed unchanged for `quiet` seconds:
        after animations, fades and deferred repaints are done."""
        last = [self.grab(box), time.monotonic()]

        def still():
            now = self.grab(box)
            if now != last[0]:
                last[:] = [now, time.monotonic()]
                return None
            return now if time.monotonic() - last[1] >= quiet else None
        return wait("the screen to settle", still, seconds, 0.1)

    def quit(self, seconds=30.0):
        """Quits the program with Ctrl+Q and waits for it to end: its exit status."""
        self.key("ctrl+q")
        program = self.children.pop()
        try:
            return program.wait(seconds)
        except subprocess.TimeoutExpired:
            self.children.append(program)
            raise AssertionError(f"zorvi-pro still runs {seconds:.0f} s after the quit") from None

    def zorvi(self, *args):
        """Runs `zorvi --home HOME args...` on this program's home; its stdout, stripped."""
        if not self.cli:
            raise ValueError("Screen(cli=...) not given")
        return zorvi(self.cli, self.home, *args)

    def hand_over(self, *arguments):
        """Starts the program again with ARGUMENTS, as a browser does with a link it cannot
        open itself: the second start gives them to the running window and ends."""
        second = subprocess.run([self.program, *arguments], env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=120)
        if second.returncode != 0:
            raise AssertionError(f"the second start ended with {second.returncode}")

    def get_started(self):
        """Closes the welcome sheet of a first start with a click on Get Started."""
        self.click(self.wait_showing("push button", "Get Started", 60))
        self.wait_gone("push button", "Get Started")

    def to_the_back(self):
        """Another program's window takes the focus and goes, as when the user
        looks at another program for a moment: the window goes to the back (the program
        saves what it keeps there) and comes to the front again."""
        def active():
            frames = self.find("frame", "Zorvi Pro")
            return frames and frames[0].getState().contains(self.pyatspi.STATE_ACTIVE)

        def other_window():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname",
                                    "zorvi-test-other"], env=self.env, capture_output=True,
                                   text=True)
            return found.stdout.split()
        ours = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True,
                              text=True).stdout.split()
        other = subprocess.Popen(["xmessage", "-name", "zorvi-test-other", "-geometry", "+0+0",
                                  "another program"], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = self.wait("another program's window", other_window)[0]
            self.xdotool("windowfocus", "--sync", window)
            self.wait("the window at the back", lambda: not active())
        finally:
            other.terminate()
            other.wait()
        # The user comes back to the window (the window manager does not, after a
        # window it did not place).
        for window in ours:
            self.xdotool("windowfocus", "--sync", window)
        self.wait("the window at the front", active)

    def press(self, target, button=1):
        """Presses a mouse button at the target (see move) and keeps it down: a hold."""
        self.move(target)
        self.xdotool("mousedown", button)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def wait_still(self, node, quiet=0.3):
        """The node once its picture stayed the same for `quiet` seconds: a tray or sheet
        that fades or slides in has arrived, so a click lands on the control as drawn."""
        self.settled(self.box(node), quiet=quiet)
        return node

    def wait_enabled(self, node, what="the control to come on"):
        self.wait(what, lambda: node.getState().contains(self.pyatspi.STATE_ENABLED))
        return node

    def _windows(self):
        listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1",
                                 "--name", ""], env=self.env, capture_output=True, text=True)
        return set(listed.stdout.split())

    def menu(self, target, *steps):
        """Chooses from a popup menu with keys, as a keyboard user does: clicks the
        target, waits for the popup's window, then sends the first step's keys; each
        further step's keys go once the next popup (a submenu, a sheet) has come:
        menu(editor, ["Down", "Return"]). A shown popup is in the tree too, beside the
        window: find("menu item", "Trash") finds its item for a click."""
        before = self._windows()
        self.click(target)
        for keys in steps:
            shown = self.wait("a popup menu", lambda: self._windows() - before)
            before |= shown
            self.key(*keys)

    def popup(self, action, what="a popup menu", seconds=30.0):
        """Runs `action` (an accessibility action, a click, a key) and returns once a window
        that was not there before shows: a popup menu, a submenu or a sheet has opened."""
        before = self._windows()
        action()
        return self.wait(what, lambda: self._windows() - before, seconds)

    def shown_song(self):
        """The title on the song screen's navigation bar (None without one)."""
        bar = self.find("tool bar", "Navigation bar")
        labels = self.find("label", under=bar[0]) if bar else []
        return labels[0].name if labels else None

    def open_song(self, title):
        """Opens a song as a user finds it: its title typed into the Songs list's search
        field, then a click on its row; returns once the song screen shows it."""
        self.click(self.wait_showing("text", "Search"))
        self.type(title)
        rows = self.wait(f"{title!r} in the list",
                         lambda: [c for c in self.find("table cell") if c.name == title])
        self.click(rows[-1])
        self.wait("the song screen", lambda: self.shown_song() == title)

    def strip_on(self, name):
        """Switches a diagram strip on ("Guitar chords", "Piano chords", ...) as a user
        does: the Chord diagrams button opens the tray's chord page, a click on the
        strip's check box, the button again closes the page."""
        self.click(self.wait_showing("push button", "Chord diagrams"))
        box = self.wait_still(self.wait_showing("check box", name))
        self.click(box)
        self.wait(f"the {name} strip on",
                  lambda: box.getState().contains(self.pyatspi.STATE_CHECKED))
        self.click(self.wait_showing("push button", "Chord diagrams"))
        self.wait_gone("check box", name)

    def keyboard_to_song_screen(self):
        """Gives the song screen the keyboard: a click on its idle Stop button (a click
        on the chart leaves the keyboard with the list)."""
        self.click(self.wait_showing("push button", "Stop"))

    def player(self):
        return self.wait_showing("tool bar", "Player")

    def play_button(self):
        """The control bar's play button: named "Play" whatever the band does."""
        player = self.player()
        return self.wait("the play button",
                         lambda: self.find("push button", "Play", under=player))[0]

    def band_plays(self, play=None):
        """Whether the band plays (count-in and preparing included), as a screen reader
        learns it: the play button (found once by the caller, or here) is checked, as it
        shows its pause sign, while the band plays; paused and stopped it is not."""
        play = play if play is not None else self.play_button()
        return play.getState().contains(self.pyatspi.STATE_CHECKED)

    def band_paused(self, play=None):
        """Whether the band is paused: the play button's description says so."""
        play = play if play is not None else self.play_button()
        return (play.description or "") == "Paused"

    def elapsed(self):
        """The seconds the player's clock shows (its first mm:ss label), or None. The
        label is found once and read again after: a watch that asks often must not walk
        the tree each time (slow as a loaded machine makes its answers)."""
        def seconds(label):
            found = re.fullmatch(r"(\d\d):(\d\d)", label.name or "")
            return int(found.group(1)) * 60 + int(found.group(2)) if found else None
        try:
            if getattr(self, "_clock", None) is not None:
                value = seconds(self._clock)
                if value is not None:
                    return value
        except Exception:  # noqa: BLE001  (the label went away: found again)
            pass
        self._clock = None
        for label in find_all(self.player(), lambda a: a.getRoleName() == "label"):
            value = seconds(label)
            if value is not None:
                self._clock = label
                return value
        return None

    def tempo_button(self):
        return self.find("push button", lambda n: n.startswith("Tempo"), under=self.player())[0]

    def song_chart(self):
        """The chart on the song screen (the last of the song screen's chart views)."""
        return self.find("filler", "Chart", under=self.wait_showing("filler", "Song"))[-1]

    def song_charts(self):
        """The song screen's chart page (its pane, the part that shows) and its chart
        view, found once both are in the tree. A watch keeps them (they stay while the
        page does): a walk of the tree at every look is as slow as a loaded machine makes
        the tree's answers, and a walk that met a node going away finds nothing."""
        song = self.wait_showing("filler", "Song")

        def both():
            charts = self.find("filler", "Chart", under=song)
            return charts if len(charts) >= 2 else None
        charts = self.wait("the song screen's chart", both)
        return charts[0], charts[-1]

    def on_chart(self, chart, x, y, width=None, height=None):
        """A point (or a box, given width and height) of a chart view in the chart's own
        units: the chart is 320 units wide and scales with its view's width."""
        left, top, w, _ = self.box(chart)
        point = (left + w * x // 320, top + w * y // 320)
        if width is None:
            return point
        return point + (w * width // 320, w * height // 320)


def self_check():
    """The harness on the real window: a pointer click on a tab, keys into the search
    field, the wheel over the list, a grab, and a setting read through zorvi."""
    if len(sys.argv) != 3:
        print("usage: screen_harness.py ZORVI-PRO ZORVI")
        return 2
    failures = []
    with Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        s.click(s.wait_showing("page tab", "More"))
        s.wait_showing("list item", "Restore Exercise Songs")
        s.click(s.wait_showing("page tab", "Songs"))
        s.click(s.wait_showing("text", "Search"))
        s.type("vamp")
        s.wait("the search to narrow the rows",
               lambda: not s.find("table cell", "Bossa Practice")
               and s.find("table cell", "Dorian Vamp"))
        s.key("ctrl+a", "BackSpace", "Escape")
        s.wait_showing("table cell", "Bossa Practice")
        rows = s.wait_showing("table cell", "Bossa Practice").parent
        s.wheel(rows, 5)
        s.wait("the wheel to scroll the list", lambda: not s.find("table cell", "Bossa Practice"))
        picture = s.settled()
        if picture.width != s.size[0] or len(set(picture.rgb[::997])) < 3:
            failures.append("the grab is not a picture of the window")
        if s.zorvi("defaults", "get", "TRANSPOSITION_PREFERENCE") != "C":
            failures.append("zorvi does not read the program's home")
    return report(failures, "the screen harness works")


if __name__ == "__main__":
    run(self_check)
