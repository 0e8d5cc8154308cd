#!/usr/bin/env python3
"""The program as a user starts it, in a real X server (Xvfb): a fresh data
folder, the log-in from the command line, the main window grabbed once shown.

Usage: main_window_e2e.py PROGRAM

The run must end with status 0 and leave a PNG of the main window close to
the virtual screen's size, whose menu bar band holds pixels of text colour.
Without xvfb-run the test is skipped (status 77), except under CI (CI set),
where it fails.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
WIDTH, HEIGHT = 1280, 1024


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    program = sys.argv[1]
    if shutil.which("xvfb-run") is None:
        if os.environ.get("CI"):
            fail("xvfb-run is missing (install the packages of scripts/packages.txt)")
        print("SKIP: xvfb-run is missing; install xvfb and xauth to run the program in a real window")
        sys.exit(SKIP)
    from PIL import Image

    work = tempfile.mkdtemp(prefix="vdo_e2e_")
    try:
        folder = os.path.join(work, "data")
        os.mkdir(folder)
        shot = os.path.join(work, "main_window.png")
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env["VDO_FIRST_ADMIN_PASSWORD"] = "Adm1n-e2e"
        env["VDO_LOGIN_PASSWORD"] = "Adm1n-e2e"
        command = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % (WIDTH, HEIGHT), program, folder, "01", "001",
                   "--screenshot", shot]
        run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            fail("the program ended with %d\n%s\n%s" % (run.returncode, run.stdout, run.stderr))
        if not os.path.exists(shot):
            fail("no screenshot was written\n" + run.stderr)
        picture = Image.open(shot).convert("RGB")
        width, height = picture.size
        print("screenshot %d x %d" % (width, height))
        if width < WIDTH * 0.8 or height < HEIGHT * 0.7 or width > WIDTH or height > HEIGHT:
            fail("the window is %d x %d, not close to the screen's %d x %d" % (width, height, WIDTH, HEIGHT))
        # The menu bar: the top band of the window holds dark text pixels.
        dark = 0
        for y in range(0, 22):
            for x in range(0, min(width, 600)):
                r, g, b = picture.getpixel((x, y))
                if r + g + b < 240:
                    dark += 1
        print("text pixels in the menu bar band: %d" % dark)
        if dark < 20:
            fail("the menu bar band holds no text")
        print("OK")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
