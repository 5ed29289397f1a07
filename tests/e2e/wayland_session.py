"""A headless sway compositor with the real program on it, native on Wayland.

sway refuses to run as root: as root, the compositor, the program and every
client tool run as the unprivileged user nobody, with a runtime folder of
their own. The program is driven by real key events (wtype, through the
virtual keyboard protocol), read back through the clipboard (wl-paste) and
photographed with grim; sway's IPC tells where its windows are and which one
has the focus.
"""

import json
import os
import pwd
import shutil
import signal
import subprocess
import tempfile

from x11_session import Failure, Shot, poll, wait_for

# Debian package of each tool; a missing one skips the test.
REQUIRED_TOOLS = {"sway": "sway", "swaymsg": "sway", "wtype": "wtype", "grim": "grim",
                  "wl-paste": "wl-clipboard", "wl-copy": "wl-clipboard", "setpriv": "util-linux"}
OUTPUT = (1024, 768)
# Longer than any run: the test ends it.
KEYBOARD_LIFETIME_MS = 3600 * 1000
KEYMAP_SETTLE_MS = 50
APP_ID = "de.quelmar.quelmar"
CONFIG = f"""\
output HEADLESS-1 resolution {OUTPUT[0]}x{OUTPUT[1]} position 0 0
xwayland disable
default_border normal
default_floating_border normal
for_window [app_id="{APP_ID}" title="^Quelmar$"] floating enable
"""


def qt_wayland_plugin():
    """Where Qt's Wayland platform plugin should be, from Qt's own paths."""
    for query in ("qtpaths6", "/usr/lib/qt6/bin/qtpaths"):
        if shutil.which(query):
            plugins = subprocess.run([query, "--query", "QT_INSTALL_PLUGINS"], capture_output=True,
                                     text=True).stdout.strip()
            if plugins:
                return os.path.join(plugins, "platforms", "libqwayland-generic.so")
    return "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"


def missing_packages():
    missing = sorted({package for tool, package in REQUIRED_TOOLS.items() if shutil.which(tool) is None})
    if not os.path.exists(qt_wayland_plugin()):
        missing.append("qt6-wayland")
    return missing


def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)


class Session:
    """sway, and one run of the program on it; everything is ended on exit."""

    def __init__(self, program, outdir, name):
        self.outdir = outdir
        self.name = name
        self.children = []
        self.app = None
        self.scratch = tempfile.TemporaryDirectory(prefix="quelmar-wayland-")
        self.user = pwd.getpwnam("nobody") if os.geteuid() == 0 else pwd.getpwuid(os.geteuid())
        # The user must be able to start the program: a copy in the scratch folder.
        self.program = os.path.join(self.scratch.name, os.path.basename(program))
        shutil.copy2(program, self.program)
        os.chmod(self.scratch.name, 0o755)
        self.runtime = self._own_folder("runtime", 0o700)
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self._own_folder("home", 0o700),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            # A German desktop: numbers with the decimal comma.
            "LC_NUMERIC": "de_DE.UTF-8",
        }
        # The sanitizer build's settings reach the program, with a suppression file where the user
        # can read it.
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = ":".join(self._readable_option(option) for option in os.environ[name].split(":"))
        # Qt's Wayland clipboard leaks at exit (see tests/lsan.supp); the fast unwinder stops short
        # of the frames that name it.
        if "ASAN_OPTIONS" in self.env:
            self.env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"

    def _readable_option(self, option):
        key, _, value = option.partition("=")
        if key != "suppressions" or not value:
            return option
        copy = os.path.join(self.scratch.name, os.path.basename(value))
        shutil.copyfile(value, copy)
        os.chmod(copy, 0o644)
        return f"{key}={copy}"

    def _own_folder(self, name, mode):
        path = os.path.join(self.scratch.name, name)
        os.mkdir(path, mode)
        os.chown(path, self.user.pw_uid, self.user.pw_gid)
        return path

    def _as_user(self, argv):
        if os.geteuid() != 0:
            return list(argv)
        # The parent-death signal is set after the change of user, which clears it.
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}", "--clear-groups",
                "--inh-caps=-all", "--pdeathsig=SIGKILL", "--", *argv]

    # LIFETIME

    def __enter__(self):
        try:
            self._start_compositor()
        except BaseException:
            self._end_all()
            raise
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None and self.app is not None:
            try:
                self.screenshot("at-failure")
            except Exception:
                pass
        self._end_all()
        return False

    def _spawn(self, argv, log, env=None):
        with open(os.path.join(self.outdir, f"{self.name}-{log}.log"), "w") as stream:
            # Its own process group, so that anything it starts ends with it.
            child = subprocess.Popen(self._as_user(argv), env=env or self.env, stdin=subprocess.DEVNULL,
                                     stdout=stream, stderr=subprocess.STDOUT, start_new_session=True)
        self.children.append(child)
        return child

    def _start_compositor(self):
        config = os.path.join(self.scratch.name, "sway.conf")
        with open(config, "w") as stream:
            stream.write(CONFIG)
        os.chmod(config, 0o644)
        env = dict(self.env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        sway = self._spawn(["sway", "--config", config], log="sway", env=env)

        def sockets():
            if sway.poll() is not None:
                raise Failure(f"sway ended with exit code {sway.returncode} (see the sway log)")
            names = os.listdir(self.runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
            display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            return (ipc[0], display[0]) if ipc and display else None
        ipc, display = wait_for("sway's sockets", sockets, timeout=20)
        self.env["SWAYSOCK"] = os.path.join(self.runtime, ipc)
        self.env["WAYLAND_DISPLAY"] = display
        wait_for("sway to answer", lambda: self.run("swaymsg", "-t", "get_version", check=False))
        # A keyboard on the seat from the start, as a desktop has: without one, the
        # seat gains and loses its keyboard with each wtype, and the program gets
        # the keyboard focus only with the first key, which is then lost.
        self._spawn(["wtype", "-s", str(KEYBOARD_LIFETIME_MS)], log="keyboard")

    def start_program(self):
        env = dict(self.env, QT_QPA_PLATFORM="wayland")
        self.app = self._spawn([self.program], log="program", env=env)
        self.main = wait_for("the main window with the focus", lambda: self.focused_window("Quelmar"))

    def close_main_window(self):
        """Closes the window as the compositor does; returns the program's exit code."""
        self.run("swaymsg", f"[con_id={self.main['id']}]", "kill")
        try:
            return self.app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 10 s of closing its window")

    def _end_all(self):
        for child in reversed(self.children):
            if child.poll() is None:
                # The child leads its own group: the group goes with it.
                try:
                    os.killpg(child.pid, signal.SIGTERM)
                    child.wait(timeout=5)
                except ProcessLookupError:
                    pass
                except subprocess.TimeoutExpired:
                    os.killpg(child.pid, signal.SIGKILL)
                    child.wait()
        self.children.clear()
        self.scratch.cleanup()

    # TOOLS

    def run(self, *argv, check=True, timeout=10, binary=False):
        try:
            done = subprocess.run(self._as_user(argv), env=self.env, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not finish within {timeout} s")
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {done.stderr.decode(errors='replace').strip()}")
        if done.returncode != 0:
            return None
        return done.stdout if binary else done.stdout.decode(errors="replace")

    def windows(self):
        """The program's windows, bottom to top, as sway's tree has them."""
        tree = json.loads(self.run("swaymsg", "-t", "get_tree", "--raw"))
        return [node for node in walk(tree) if node.get("app_id") == APP_ID]

    def focused_window(self, title):
        found = [w for w in self.windows() if w.get("name") == title and w.get("focused")]
        return found[0] if found else None

    def window(self, con_id):
        found = [w for w in self.windows() if w["id"] == con_id]
        return found[0] if found else None

    # INPUT

    def wtype(self, *argv):
        # A new virtual keyboard for each run: sway applies its keymap only after
        # a moment, and a key sent at once may still reach the program through
        # the previous keymap (as Escape, say).
        self.run("wtype", "-s", str(KEYMAP_SETTLE_MS), *argv)

    def key(self, *keys):
        """Named keys (wtype -k), each pressed and released in turn."""
        self.wtype(*[arg for key in keys for arg in ("-k", key)])

    def ctrl(self, letter):
        self.wtype("-M", "ctrl", letter, "-m", "ctrl")

    def shift_tab(self, times=1):
        self.wtype("-M", "shift", *["-k", "Tab"] * times, "-m", "shift")

    def type(self, text):
        self.wtype("-d", "20", text)

    def click(self, x, y):
        """A left click at a point of the screen, by the seat's own cursor."""
        for command in (["cursor", "set", str(x), str(y)], ["cursor", "press", "button1"],
                        ["cursor", "release", "button1"]):
            self.run("swaymsg", "seat", "seat0", *command)

    # OUTPUT

    def shot(self):
        """The whole output, with pixels in the main window's client coordinates."""
        window = self.window(self.main["id"])
        origin = (window["rect"]["x"] + window["window_rect"]["x"], window["rect"]["y"] + window["window_rect"]["y"])
        return Shot(self.run("grim", "-t", "ppm", "-", binary=True), origin)

    def screenshot(self, step):
        png = self.run("grim", "-", binary=True)
        with open(os.path.join(self.outdir, f"{self.name}-{step}.png"), "wb") as stream:
            stream.write(png)

    def clipboard(self):
        """The clipboard's text, or None when it is empty."""
        return self.run("wl-paste", "--no-newline", check=False, timeout=3)

    def copy_focused(self):
        """Selects all of the focused field and copies it; returns what reached the clipboard."""
        # Emptied first, so that a copy that did not happen shows.
        self.run("wl-copy", "--clear")
        self.ctrl("a")
        self.ctrl("c")
        ok, text = poll(self.clipboard, lambda t: t is not None, timeout=5)
        if not ok:
            raise Failure("nothing was copied from the focused field")
        return text
