#!/usr/bin/env python3
"""The program as a user starts it, in a real X server (Xvfb): a fresh data
folder, the log-in from the command line, the main window grabbed once shown.

Usage: main_window_e2e.py PROGRAM
       main_window_e2e.py --in-xvfb TEST_PROGRAM [ARGS...]
         (runs a test program inside Xvfb and answers its status)

The run must end with status 0 and leave a PNG of the main window close to
the virtual screen's size, whose menu bar band holds pixels of text colour.
The X server is tests/e2e/x_session.py's: a display number of its own, so
parallel runs never meet. Without Xvfb the test is skipped (status 77),
except under CI (CI set), where it fails.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from x_session import X_Session, missing_tools  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 1280, 1024


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG file")
    pos, idat, width, height, depth, kind, interlace = 8, b"", 0, 0, 0, 0, 0
    while pos < len(data):
        length, name = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if name == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
        elif name == b"IDAT":
            idat += chunk
        pos += 12 + length
    if depth != 8 or kind not in (2, 6) or interlace != 0:
        fail("unexpected PNG kind (depth %d, colour type %d, interlace %d)" % (depth, kind, interlace))
    step = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            up_left = previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def xvfb_environment(x):
    env = dict(x.env)
    supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11_leaks.supp")
    env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % supp
    return env


def main():
    program = sys.argv[1]
    if missing_tools(("Xvfb",)):
        if os.environ.get("CI"):
            fail("Xvfb is missing (install the packages of scripts/packages.txt)")
        print("SKIP: Xvfb is missing; install xvfb to run the program in a real window")
        sys.exit(SKIP)
    work = tempfile.mkdtemp(prefix="vdo_e2e_")
    try:
        with X_Session(work, WIDTH, HEIGHT, window_manager=False) as x:
            if program == "--in-xvfb":
                sys.exit(subprocess.run(sys.argv[2:], env=xvfb_environment(x), timeout=300).returncode)
            folder = os.path.join(work, "data")
            os.mkdir(folder)
            shot = os.path.join(work, "main_window.png")
            env = xvfb_environment(x)
            env["VDO_FIRST_ADMIN_PASSWORD"] = "Adm1n-e2e"
            env["VDO_LOGIN_PASSWORD"] = "Adm1n-e2e"
            command = [program, folder, "01", "001", "--screenshot", shot]
            run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            fail("the program ended with %d\n%s\n%s" % (run.returncode, run.stdout, run.stderr))
        if not os.path.exists(shot):
            fail("no screenshot was written\n" + run.stderr)
        width, height, rows = read_png(shot)
        print("screenshot %d x %d" % (width, height))
        if width < WIDTH * 0.8 or height < HEIGHT * 0.7 or width > WIDTH or height > HEIGHT:
            fail("the window is %d x %d, not close to the screen's %d x %d" % (width, height, WIDTH, HEIGHT))
        # The menu bar: the top band of the window holds dark text pixels.
        dark = 0
        for y in range(0, 22):
            for x in range(0, width):
                r, g, b = rows[y][x]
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
