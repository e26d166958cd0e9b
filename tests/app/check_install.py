#!/usr/bin/env python3
"""Installs the build into a staging prefix and checks what the desktop needs of it:
the programs, the web engine's module in the program's library folder (and no web
engine linked into the window itself), a desktop entry that validates and claims the two link schemes and the
song-file type (never HTML pages), a MIME package that the MIME database takes with
its *.zvb glob, and the icon theme with a PNG of the right size at every size.

Usage: check_install.py BUILD_DIR
"""
import configparser
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile

PNG_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
PROGRAMS = ["zorvi-pro", "zorvi", "zorvi-media"]


def fail(message):
    print("check_install: " + message)
    sys.exit(1)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    return struct.unpack(">II", head[16:24])


def run(command, what):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        fail(what + " failed:\n" + result.stdout + result.stderr)
    return result.stdout + result.stderr


def main():
    build = sys.argv[1]
    with tempfile.TemporaryDirectory() as prefix:
        run(["cmake", "--install", build, "--prefix", prefix], "cmake --install")
        for program in PROGRAMS:
            path = os.path.join(prefix, "bin", program)
            if not os.access(path, os.X_OK):
                fail("missing program " + path)
        modules = glob.glob(os.path.join(prefix, "lib*", "**", "zorvi-pro",
                                         "libzorvi_forum_web.so"), recursive=True)
        if len(modules) != 1:
            fail("the web engine's module is not installed once: %s" % modules)
        if "not found" in run(["ldd", modules[0]], "ldd of the web engine's module"):
            fail("the web engine's module misses a library")
        needed = run(["readelf", "-d", os.path.join(prefix, "bin", "zorvi-pro")], "readelf")
        if "WebEngine" in needed:
            fail("the window links the web engine itself")

        entry = os.path.join(prefix, "share", "applications", "zorvi-pro.desktop")
        if not os.path.isfile(entry):
            fail("missing desktop entry")
        if shutil.which("desktop-file-validate"):
            output = run(["desktop-file-validate", entry], "desktop-file-validate")
            if "error:" in output:
                fail(output)
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(entry)
        section = parser["Desktop Entry"]
        if section["Exec"] != "zorvi-pro %U":
            fail("Exec is " + section["Exec"])
        types = [t for t in section["MimeType"].split(";") if t]
        if sorted(types) != sorted(["x-scheme-handler/zorvib", "x-scheme-handler/zorvibook",
                                    "application/x-zorvi-song"]):
            fail("MimeType is " + section["MimeType"])
        for category in ["Audio", "Music", "Education"]:
            if category not in section["Categories"].split(";"):
                fail("no category " + category)
        if section["Icon"] != "zorvi-pro":
            fail("Icon is " + section["Icon"])

        package = os.path.join(prefix, "share", "mime", "packages", "zorvi-pro.xml")
        if not os.path.isfile(package):
            fail("missing MIME package")
        run(["xmllint", "--noout", package], "xmllint")
        if shutil.which("update-mime-database"):
            database = os.path.join(prefix, "share", "mime")
            run(["update-mime-database", database], "update-mime-database")
            with open(os.path.join(database, "globs2")) as f:
                globs = f.read()
            if "application/x-zorvi-song:*.zvb" not in globs:
                fail("the MIME database has no *.zvb glob")
            if "html" in globs:
                fail("HTML pages must not be registered")

        theme = os.path.join(prefix, "share", "icons", "hicolor")
        for size in PNG_SIZES:
            path = os.path.join(theme, "%dx%d" % (size, size), "apps", "zorvi-pro.png")
            if not os.path.isfile(path):
                fail("missing icon " + path)
            if png_size(path) != (size, size):
                fail("%s is %dx%d" % ((path,) + png_size(path)))
        svg = os.path.join(theme, "scalable", "apps", "zorvi-pro.svg")
        if not os.path.isfile(svg):
            fail("missing scalable icon")
        run(["xmllint", "--noout", svg], "xmllint of the scalable icon")
    print("check_install: ok")


if __name__ == "__main__":
    main()
