#!/usr/bin/env python3
"""The tutorials' pictures come from the program as it draws now.

Runs the picture tool into a scratch folder and compares each picture, pixel by pixel,
with the one committed in resources/tutorials: a crash of the tool, a missing scene or a
picture that no longer shows what the program draws fails (the forum page and the
editor, which change with time, are only made). After a change of the
drawing, regenerate them (the tool's own comment says how) and look at each one.

usage: tutorial_pictures.py ZORVI-TUTORIAL-PICTURES RESOURCES/TUTORIALS
"""
import os
import subprocess
import sys
import tempfile


# Pictures that are only made: the web engine draws the forum page on its own time, and
# the editor's cell cursor blinks on the real clock.
UNSTEADY = {"forums.png", "editor.png"}


def differing_pixels(a, b):
    run = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True,
                         text=True)
    figure = run.stderr.strip().split(" ")[0]
    try:
        return int(float(figure))
    except ValueError:
        return None  # sizes differ, or a file is not a picture


def main():
    tool, committed = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    failures = []
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([tool, out], env=env, capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            print(run.stdout[-2000:], run.stderr[-2000:])
            return f"the picture tool ended with {run.returncode}"
        wanted = sorted(n for n in os.listdir(committed) if n.endswith(".png"))
        made = sorted(n for n in os.listdir(out) if n.endswith(".png"))
        if made != wanted:
            failures.append(f"pictures made {made}, committed {wanted}")
        for name in wanted:
            if name not in made or name in UNSTEADY:
                continue
            pixels = differing_pixels(os.path.join(committed, name), os.path.join(out, name))
            if pixels != 0:
                failures.append(f"{name}: {pixels} pixels differ from the committed picture")
    if failures:
        return "\n".join(failures)
    return None


if __name__ == "__main__":
    problem = main()
    if problem:
        print(problem)
        sys.exit(1)
    print("every tutorial picture is what the program draws")
