"""A private X server for tests that use the program as a person does: Xvfb
on a display number it picks itself (-displayfd, so parallel runs never
share one), the openbox window manager, and xdotool for real key strokes
and clicks (sent through the XTEST extension, as a keyboard and a mouse
would send them).

Everything that waits does so for a named state (a window with a title, a
file the window manager writes once it runs) with a deadline; a short pause
between two looks is only the polling step.
"""
import ctypes
import os
import re
import shutil
import struct
import subprocess
import time
import zlib

TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop")


class Failure(Exception):
    pass


def missing_tools(tools=TOOLS):
    return [tool for tool in tools if shutil.which(tool) is None]


def wait_for(what, look, timeout):
    """Calls look() until it answers something true; Failure after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        found = look()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(0.05)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Grab:
    """A rectangle of the screen: width, height and rows of (r, g, b)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def crop(self, x, y, width, height):
        return Grab(width, height, [row[x:x + width] for row in self.rows[y:y + height]])

    def differing_columns(self, other):
        """The x positions where the two grabs of one size differ."""
        columns = set()
        for mine, theirs in zip(self.rows, other.rows):
            if mine != theirs:
                columns.update(x for x in range(self.width) if mine[x] != theirs[x])
        return sorted(columns)

    def write_png(self, path):
        raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in self.rows)

        def chunk(name, data):
            body = name + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class X_Session:
    def __init__(self, work, width=1280, height=1024, window_manager=True):
        self.work = work
        self.window_manager = window_manager
        self.width, self.height = width, height
        self.processes = []
        self.display = None
        self.env = None
        self._xlib = None
        self._xdisplay = None

    # ---- Start and end

    def start(self):
        read_end, write_end = os.pipe()
        # Without key repeat ("-r"): xdotool presses and releases a key as two
        # requests, and on a loaded machine the gap between them can outlast
        # the repeat delay and one key arrives as several (a walk met a save
        # refused on the screen its first save had cleared).
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (self.width, self.height),
             "-nolisten", "tcp", "-noreset", "-r"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "xvfb.log"), "w"))
        self.processes.append(server)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    raise Failure("Xvfb did not start (see xvfb.log)")
                number += byte
        self.display = ":" + number.decode().strip()
        home = os.path.join(self.work, "home")
        os.makedirs(home, mode=0o700, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=self.display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=home)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("XAUTHORITY", None)
        if not self.window_manager:
            return self
        ready = os.path.join(self.work, "window_manager_ready")
        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", "touch " + ready], env=self.env,
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "openbox.log"), "w")))
        wait_for("the window manager", lambda: os.path.exists(ready), 30)
        return self

    def stop(self):
        if self._xdisplay is not None:
            self._xlib.XCloseDisplay(self._xdisplay)
            self._xdisplay = None
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # ---- xdotool

    def xdotool(self, *args):
        run = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True, text=True,
                             timeout=60)
        return run.stdout.strip() if run.returncode == 0 else None

    def windows(self, title, program="."):
        """The visible windows of the program (its WM_CLASS name, a regular
        expression) whose title matches the regular expression, oldest
        first."""
        found = self.xdotool("search", "--onlyvisible", "--classname", program)
        return [w for w in (found.split() if found else []) if re.search(title, self.title(w) or "")]

    def wait_window(self, title, timeout=60):
        return wait_for("a window titled %r" % title, lambda: (self.windows(title) or [None])[0], timeout)

    def wait_no_window(self, title, timeout=60):
        wait_for("no window titled %r" % title, lambda: not self.windows(title), timeout)

    def active_window(self):
        return self.xdotool("getactivewindow")

    def wait_active(self, window, timeout=30):
        """Activates the window and waits until it holds the keyboard."""
        def look():
            if self.active_window() == window:
                return True
            self.xdotool("windowactivate", window)
            return False
        wait_for("window %s to be active" % window, look, timeout)

    def title(self, window):
        return self.xdotool("getwindowname", window)

    def geometry(self, window):
        """(x, y, width, height) of the window's inside on the screen, as the
        X server has it (xdotool counts a window manager's frame twice)."""
        run = subprocess.run(["xwininfo", "-id", str(window)], env=self.env, capture_output=True, text=True,
                             timeout=30)
        values = {}
        for line in run.stdout.splitlines():
            name, _, value = line.strip().partition(":")
            values[name] = value.strip()
        keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(values.get(k) or 0) for k in keys)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", "--delay", 30, *keys)

    def type(self, text):
        """Types the text key by key (letters of another layout through a
        key the keyboard map is given for the moment). "--" ends the options,
        so a text that starts with "-" is typed, not read as one."""
        self.xdotool("type", "--delay", 40, "--", text)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", x, y, "click", button)

    def pointer_away(self):
        self.xdotool("mousemove", "--sync", self.width - 2, self.height - 2)

    def window_state(self, window):
        """The _NET_WM_STATE names of the window (hidden when minimised)."""
        run = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=self.env, capture_output=True,
                             text=True, timeout=30)
        return run.stdout

    # ---- The keyboard

    def keyboard_with(self, text):
        """Gives each character of the text that no key types yet a spare key
        of its own, before any program starts. xdotool would otherwise bind
        such a character to a scratch key for each stroke, and a program
        reading the keyboard map late sees another character or none."""
        xlib = self._open()
        low, high = ctypes.c_int(), ctypes.c_int()
        xlib.XDisplayKeycodes(self._xdisplay, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per = ctypes.c_int()
        table = xlib.XGetKeyboardMapping(self._xdisplay, low.value, count, ctypes.byref(per))
        bound = {table[i] for i in range(count * per.value)}
        spare = [low.value + k for k in range(count)
                 if all(table[k * per.value + j] == 0 for j in range(per.value))]
        xlib.XFree(ctypes.cast(table, ctypes.c_void_p))
        for char in sorted(set(text)):
            keysym = 0x01000000 | ord(char)  # the Unicode keysym of the character
            if ord(char) < 128 or keysym in bound:
                continue
            if not spare:
                raise Failure("no spare key left for %r" % char)
            xlib.XChangeKeyboardMapping(self._xdisplay, spare.pop(0), 1, (ctypes.c_ulong * 1)(keysym), 1)
        xlib.XSync(self._xdisplay, 0)

    # ---- Grabs

    def _open(self):
        """The test's own connection to the X server (through libX11)."""
        if self._xdisplay is None:
            self._xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
            self._xlib.XOpenDisplay.restype = ctypes.c_void_p
            self._xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            self._xlib.XDefaultRootWindow.restype = ctypes.c_ulong
            self._xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            self._xlib.XGetImage.restype = ctypes.POINTER(_XImage)
            self._xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
            self._xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
            self._xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
            self._xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                    ctypes.POINTER(ctypes.c_int)]
            self._xlib.XFree.argtypes = [ctypes.c_void_p]
            self._xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            self._xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
            self._xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                                       ctypes.POINTER(ctypes.c_int)]
            self._xlib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                          ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
            self._xdisplay = self._xlib.XOpenDisplay(self.display.encode())
            if not self._xdisplay:
                raise Failure("cannot open display " + self.display)
        return self._xlib

    def grab(self, x, y, width, height):
        self._open()
        x, y = max(0, x), max(0, y)
        width, height = min(width, self.width - x), min(height, self.height - y)
        root = self._xlib.XDefaultRootWindow(self._xdisplay)
        image = self._xlib.XGetImage(self._xdisplay, root, x, y, width, height, (1 << 64) - 1, 2)  # ZPixmap
        if not image:
            raise Failure("the screen could not be read")
        info = image.contents
        data = ctypes.string_at(info.data, info.bytes_per_line * info.height)
        step = info.bits_per_pixel // 8
        rows = []
        for row in range(info.height):
            line = data[row * info.bytes_per_line:row * info.bytes_per_line + info.width * step]
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, len(line), step)])
        size = (info.width, info.height)
        self._xlib.XDestroyImage(image)
        return Grab(size[0], size[1], rows)

    def grab_window(self, window):
        x, y, width, height = self.geometry(window)
        return self.grab(x, y, width, height)
