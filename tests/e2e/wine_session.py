"""The real quelmar.exe under Wine on a private X display, as x11_session.Session runs the Linux program.

Wine's prefix, its DLL overrides and its debug channels come from the environment (the test's
WINEPREFIX, WINEDLLOVERRIDES, WINEDEBUG); the prefix's wineserver may already run. Fields are read
by window_probe.exe through the Win32 API (WM_GETTEXT), as are the text of a message box and the
control with the focus: unlike a copy through Wine's clipboard, a read takes no focus, selection or
clipboard, and a loaded machine only makes it slower. A copy (copy_text) is what a scenario does
that tests copying itself: Ctrl+Insert, a key without a character, since Ctrl+A and Ctrl+C are
characters, which the input fields drop.
"""

import subprocess
import tempfile

from x11_session import Failure, Session, poll, wait_for

# Wine takes the user's locale from LC_ALL; the locale need not be installed for glibc.
GERMAN = {"LC_ALL": "de_DE.UTF-8"}


class WineSession(Session):

    SELECT_LINE = ("Home", "shift+End")  # Ctrl+A is a character, which the input fields drop

    def __init__(self, program, probe, outdir, name):
        super().__init__(program, outdir, name)
        self.probe_program = probe

    def _environment(self):
        env = super()._environment()
        env.pop("LC_NUMERIC", None)
        return env

    def start_program(self, program=None, locale=None, args=()):
        """Starts the program with a German locale unless another one (environment variables) is given."""
        env = dict(self.env)
        env.update(GERMAN if locale is None else locale)
        self.app = self._spawn(["wine", program or self.program, *args], log="program", env=env)
        self.main = wait_for("the main window", lambda: self.find_window("Quelmar"), timeout=60)
        self.wait_active(self.main, "the main window to get the focus")

    def wine(self, *argv, timeout=60):
        """Runs a Windows program of the prefix to its end; gives its exit code and standard output.

        The output goes through a file: a pipe would stay open as long as any Wine process that
        the program happened to start (its desktop, say) lives on.
        """
        with tempfile.TemporaryFile() as out:
            try:
                done = subprocess.run(["wine", *argv], env=self.env, stdout=out, stderr=subprocess.DEVNULL,
                                      stdin=subprocess.DEVNULL, timeout=timeout)
            except subprocess.TimeoutExpired:
                raise Failure(f"wine {' '.join(argv)} did not finish within {timeout} s")
            out.seek(0)
            return done.returncode, out.read().decode("utf-8", errors="replace").rstrip("\r\n")

    def probe(self, *argv):
        code, out = self.wine(self.probe_program, *argv, timeout=30)
        return out if code == 0 else None

    # READING

    def read_field(self, at):
        """The text of the control at `at` (client coordinates of the main window), or None when
        there is none or it did not answer."""
        return self.probe("text", "Quelmar", str(at[0]), str(at[1]))

    def read_until(self, at, expected, timeout=10.0):
        """Reads the field at `at` until it shows expected; returns the last text read."""
        _, text = poll(lambda: self.read_field(at), lambda t: t == expected, timeout, interval=0.2)
        return text

    def selection(self, at):
        """(start, end) of the selection of the field at `at`, or None."""
        out = self.probe("selection", "Quelmar", str(at[0]), str(at[1]))
        return tuple(int(v) for v in out.split(",")) if out else None

    def copy_text(self, at, window=None, double_click=False, copy="ctrl+Insert"):
        """Clicks at, selects the whole line (Home, Shift+End), copies with Ctrl+Insert (or `copy`)."""
        self.sentinels += 1
        sentinel = f"quelmar-e2e-sentinel-{self.sentinels}"
        self.set_clipboard(sentinel)
        if double_click:
            self.double_click(at)
        else:
            self.click(at, window)
            self.key(*self.SELECT_LINE)
        self.key(copy)
        # None when nothing was copied: keys that arrive while the range guard still runs are
        # dropped with the ones typed during its pause, and a reader tries again.
        ok, text = poll(self.clipboard, lambda t: t is not None and t != sentinel, timeout=3)
        return text if ok else None

    def focused(self):
        """(class, text, (left, top, width, height)) of the control with the focus."""
        out = self.probe("focus", "Quelmar")
        if out is None:
            raise Failure("no control of the window has the focus")
        kind, text, place = out.split("\t")
        return kind, text, tuple(int(v) for v in place.split(","))

    def checked_units(self):
        """The numbers (1 to 9, RB1 to RB9) of the checked unit buttons, or None when unread."""
        out = self.probe("checked", "Quelmar")
        if out is None:
            return None
        return {n for n, line in enumerate(out.splitlines(), start=1) if line.startswith("1\t")}

    def box_text(self, caption):
        text = self.probe("box", caption)
        if text is None:
            raise Failure(f"no message box captioned {caption!r}")
        return text
