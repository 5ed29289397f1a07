"""A private X display with a window manager and the real program on it.

The program is driven only by real X input events (xdotool, through XTEST)
and read back through the clipboard and screenshots, as a user would.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

MAIN_TITLE = "Quelmar"
CLIENT = (468, 397)
SCREEN = (1024, 768)
REQUIRED_TOOLS = ("Xvfb", "xdotool", "xclip")
# Tools the test needs once the X tools are there: a missing one is a failure.
HELPER_TOOLS = {"openbox": "openbox", "xprop": "x11-utils", "xwininfo": "x11-utils",
                "import": "imagemagick", "convert": "imagemagick"}


class Failure(AssertionError):
    pass


def missing_tools():
    return [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]


def _die_with_parent():
    # A killed test run must not leave its X server behind.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def poll(probe, accept, timeout, interval=0.05):
    """Calls probe() until accept(value) holds; returns (accepted, last value)."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if accept(value):
            return True, value
        if time.monotonic() > deadline:
            return False, value
        time.sleep(interval)


def wait_for(what, probe, timeout=10.0):
    ok, value = poll(probe, bool, timeout)
    if not ok:
        raise Failure(f"timed out after {timeout} s waiting for {what}")
    return value


class Shot:
    """One screenshot of the whole screen, with pixels in the main window's client coordinates."""

    def __init__(self, ppm, origin):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not header:
            raise Failure("screenshot is not an 8-bit PPM")
        self.ppm = ppm
        self.width = int(header.group(1))
        self.height = int(header.group(2))
        self.pixels = memoryview(ppm)[header.end():]
        self.origin = origin

    def pixel(self, x, y):
        ax, ay = self.origin[0] + x, self.origin[1] + y
        i = 3 * (ay * self.width + ax)
        return tuple(self.pixels[i:i + 3])

    def count(self, rect, predicate):
        x0, y0, x1, y1 = rect
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if predicate(self.pixel(x, y)))

    def ink(self, rect, background=239):
        """The text drawn in rect as coverage per pixel, shifted to its own top-left corner.

        Coverage is read from the red channel: black and navy text both have
        red 0, so the same characters in the same font give the same ink
        whatever their colour and place.
        """
        x0, y0, x1, y1 = rect
        cover = {(x, y): background - self.pixel(x, y)[0]
                 for y in range(y0, y1) for x in range(x0, x1)
                 if self.pixel(x, y)[0] < background}
        if not cover:
            return ()
        left = min(x for x, _ in cover)
        top = min(y for _, y in cover)
        return tuple(sorted(((x - left, y - top), v) for (x, y), v in cover.items()))

    def save(self, path, margin=(12, 32)):
        """Saves the main window with its frame (and anything over it) as PNG."""
        mx, my = margin
        left, top = max(0, self.origin[0] - mx), max(0, self.origin[1] - my)
        crop = f"{CLIENT[0] + 2 * mx}x{CLIENT[1] + my + mx}+{left}+{top}"
        subprocess.run(["convert", "ppm:-", "-crop", crop, "+repage", f"png:{path}"],
                       input=self.ppm, check=True, timeout=20)


class Session:
    """Xvfb, openbox and one run of the program; everything is ended on exit."""

    SELECT_LINE = ("ctrl+a",)  # keys that select a field's whole text

    def __init__(self, program, outdir, name):
        self.program = program
        self.outdir = outdir
        self.name = name
        self.children = []
        self.app = None
        self.main = None
        self.sentinels = 0
        self.scratch = tempfile.TemporaryDirectory(prefix="quelmar-e2e-")
        self.env = self._environment()

    def _environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_")
               and k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY")}
        runtime = os.path.join(self.scratch.name, "runtime")
        os.mkdir(runtime, 0o700)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            # A German desktop: the window in German, numbers with the decimal comma.
            "LANG": "de_DE.UTF-8",
            "LC_NUMERIC": "de_DE.UTF-8",
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.scratch.name, "config"),
            "HOME": self.scratch.name,
        })
        return env

    # LIFETIME

    def __enter__(self):
        try:
            for tool, package in HELPER_TOOLS.items():
                if shutil.which(tool) is None:
                    raise Failure(f"{tool} is not installed (Debian package {package})")
            self._start_display()
            self._start_window_manager()
        except BaseException:
            self._end_all()
            raise
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None and self.main is not None:
            try:
                self.shot().save(os.path.join(self.outdir, f"{self.name}-at-failure.png"))
            except Exception:
                pass
        self._end_all()
        return False

    def _spawn(self, argv, log=None, env=None, **kwargs):
        env = self.env if env is None else env
        if log is not None:
            with open(self._log(log), "w") as stream:
                child = subprocess.Popen(argv, env=env, preexec_fn=_die_with_parent,
                                         stdout=subprocess.DEVNULL, stderr=stream, **kwargs)
        else:
            child = subprocess.Popen(argv, env=env, preexec_fn=_die_with_parent, **kwargs)
        self.children.append(child)
        return child

    def _start_display(self):
        read_end, write_end = os.pipe()
        try:
            self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                         f"{SCREEN[0]}x{SCREEN[1]}x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                        log="xvfb", pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            # Xvfb writes the number and the newline separately and dies when
            # the pipe is closed in between: read up to the newline.
            reply = b""
            deadline = time.monotonic() + 20
            while not reply.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([read_end], [], [], 0.5)
                if ready:
                    chunk = os.read(read_end, 32)
                    if not chunk:
                        break
                    reply += chunk
            number = reply.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if not number.isdigit():
            raise Failure("Xvfb did not start (see the xvfb log)")
        self.env["DISPLAY"] = f":{number}"

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], log="openbox")
        wait_for("the window manager",
                 lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False))

    def start_program(self, program=None, arguments=()):
        self.app = self._spawn([program or self.program, *arguments], log="program")
        self.main = wait_for("the main window", lambda: self.find_window(MAIN_TITLE))
        self.wait_active(self.main, "the main window to get the focus")

    def close_main_window(self):
        """Alt+F4 through the window manager; returns the program's exit code."""
        self.x("xdotool", "windowactivate", "--sync", str(self.main))
        self.key("alt+F4")
        try:
            return self.app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 10 s of closing its window")

    def _end_all(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        self.children.clear()
        self.scratch.cleanup()

    def _log(self, what):
        return os.path.join(self.outdir, f"{self.name}-{what}.log")

    # X TOOLS

    def x(self, *argv, check=True, timeout=10):
        try:
            done = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not finish within {timeout} s")
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode(errors="replace")

    def window_name(self, window):
        return self.x("xdotool", "getwindowname", str(window), check=False).rstrip("\n")

    def find_window(self, title):
        # xdotool matches names as case-insensitive patterns; the titles differ only in case.
        found = self.x("xdotool", "search", "--onlyvisible", "--name", f"^{title}$", check=False).split()
        exact = [int(w) for w in found if self.window_name(w) == title]
        return exact[0] if exact else None

    def active_window(self):
        out = self.x("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    def wait_active(self, window, what):
        wait_for(what, lambda: self.active_window() == window)

    def origin(self):
        info = self.x("xwininfo", "-id", str(self.main))
        x = re.search(r"Absolute upper-left X:\s+(-?\d+)", info)
        y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", info)
        return int(x.group(1)), int(y.group(1))

    def window_width(self, window):
        return int(re.search(r"Width:\s+(\d+)", self.x("xwininfo", "-id", str(window))).group(1))

    def window_geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        info = self.x("xwininfo", "-id", str(window))
        return tuple(int(re.search(rf"{field}:\s+(-?\d+)", info).group(1))
                     for field in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    # INPUT

    def click(self, at, window=None, button=1):
        """A click (left, or `button`) at client coordinates of the main window (or of window)."""
        self.x("xdotool", "mousemove", "--window", str(window or self.main), str(at[0]), str(at[1]),
               "click", str(button))

    def key(self, *keys):
        self.x("xdotool", "key", "--delay", "40", *keys)

    def type(self, text):
        self.x("xdotool", "type", "--delay", "40", text)

    # OUTPUT

    def shot(self):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, check=True, timeout=20).stdout
        return Shot(ppm, self.origin())

    def screenshot(self, step, shot=None):
        (shot or self.shot()).save(os.path.join(self.outdir, f"{self.name}-{step}.png"))

    def clipboard(self):
        try:
            done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                  capture_output=True, timeout=3)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout.decode() if done.returncode == 0 else None

    def double_click(self, at):
        self.x("xdotool", "mousemove", "--window", str(self.main), str(at[0]), str(at[1]),
               "click", "--repeat", "2", "--delay", "80", "1")

    def set_clipboard(self, text):
        # A few tries: a program that has just copied (Wine's clipboard, under load) can answer
        # the selection request late enough that the first owner's text is not yet seen.
        for _ in range(3):
            owner = self._spawn(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            owner.stdin.write(text.encode())
            owner.stdin.close()
            if poll(lambda: self.clipboard() == text, bool, timeout=10)[0]:
                return
        raise Failure("the clipboard did not take the text in three tries of 10 s")

    def copy_text(self, at, window=None, double_click=False):
        """Clicks at, selects all, copies; returns what reached the clipboard.

        With double_click, the double-click alone selects.
        """
        # A fresh text in the clipboard first, so that a copy that did not happen shows.
        self.sentinels += 1
        sentinel = f"quelmar-e2e-sentinel-{self.sentinels}"
        self.set_clipboard(sentinel)
        if double_click:
            self.double_click(at)
            self.key("ctrl+c")
        else:
            self.click(at, window)
            self.key(*self.SELECT_LINE, "ctrl+c")
        ok, text = poll(self.clipboard, lambda t: t is not None and t != sentinel, timeout=5)
        if not ok:
            raise Failure(f"nothing was copied from {at}")
        return text

    def read_until(self, at, expected, timeout=10.0):
        """Reads the field at `at` until it shows expected; returns the last text read.

        A click queued behind Calculate can be handled inside it, while the
        capacitance scaling dispatches events, and so read the old result.
        """
        _, text = poll(lambda: self.copy_text(at), lambda t: t == expected, timeout, interval=0.2)
        return text
