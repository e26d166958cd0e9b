"""What the scripts that run the real programs share: the links they hand over, the
`zorvi` command as a function, and a small disk of its own to fill."""
import contextlib
import os
import subprocess
import urllib.parse

CHART = "[T44C^7 |A-7 |D-7 |G7 Z"


def legacy_link(titles, playlist=None):
    """A "zorvibook://" link of the titles (each with CHART), as a playlist when named."""
    fields = []
    for title in titles:
        fields += [title, "Someone", "Medium Swing", "C", "4/4", CHART]
    if playlist:
        fields.append(playlist)
    return "zorvibook://" + urllib.parse.quote("=".join(fields), safe="")


def zorvi_runner(program, fail):
    """`zorvi --home HOME ARGUMENTS...` as a function of HOME and ARGUMENTS: its output;
    a failed command goes to `fail` with its error output."""
    def zorvi(home, *arguments):
        result = subprocess.run([program, "--home", home, *arguments], capture_output=True,
                                text=True)
        if result.returncode != 0:
            fail("zorvi %s failed: %s" % (" ".join(arguments), result.stderr))
        return result.stdout
    return zorvi


@contextlib.contextmanager
def small_disk(root, size="4m"):
    """A tmpfs of `size` at ROOT/disk, unmounted at the end; None where none can be
    mounted (the reason is printed as a skip line)."""
    disk = os.path.join(root, "disk")
    os.makedirs(disk)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", disk],
                             capture_output=True, text=True)
    if mounted.returncode != 0:
        print("skip: a small tmpfs cannot be mounted here (%s)" % mounted.stderr.strip())
        yield None
        return
    try:
        yield disk
    finally:
        subprocess.run(["umount", "-l", disk], capture_output=True)


def fill(folder):
    """Takes every free block of the disk, and what a partly written block left."""
    for name, block in (("filler", b"f" * 4096), ("filler-tail", b"f")):
        try:
            with open(os.path.join(folder, name), "wb", buffering=0) as filler:
                while True:
                    filler.write(block)
        except OSError:
            pass


def free(folder):
    """Gives back what fill() took."""
    for name in ("filler", "filler-tail"):
        os.remove(os.path.join(folder, name))
