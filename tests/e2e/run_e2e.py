#!/usr/bin/env python3
"""End-to-end runs of the real quelmar executable under Xvfb.

    run_e2e.py PROGRAM OUTDIR SCENARIO

Each scenario starts the program on a display of its own with a window
manager, drives it with real mouse and key events, reads the fields back
through the clipboard, saves screenshots into OUTDIR, and ends by closing
the window, which must end the program with exit code 0.
Exit code 77 (skipped) when Xvfb, xdotool or xclip is not installed.
"""

import math
import os
import shutil
import sys
import time

# The imports of our own modules come after this, so that they leave no bytecode in the source tree.
sys.dont_write_bytecode = True
from scenario_runner import run_scenario  # noqa: E402
from x11_session import CLIENT, SCREEN, Failure, Session, missing_tools, poll, wait_for  # noqa: E402

# Click points in the main window's client area: the middle of each field.
MASK_EDIT1, MASK_EDIT2, MASK_EDIT3 = (237, 58), (237, 114), (237, 170)
EDIT1, EDIT2 = (238, 231), (239, 285)
BUTTON1 = (237, 340)


def radio(panel, left, top=8):
    # The 13 px indicator sits at the button's left edge, centred in its 17 px height.
    return (panel[0] + left + 6, panel[1] + top + 8)


PANEL1, PANEL2, PANEL3 = (295, 41), (295, 97), (295, 154)
RB = {1: radio(PANEL1, 8), 2: radio(PANEL1, 56), 3: radio(PANEL1, 96),
      4: radio(PANEL2, 8), 5: radio(PANEL2, 56), 6: radio(PANEL2, 96),
      7: radio(PANEL3, 10), 8: radio(PANEL3, 55), 9: radio(PANEL3, 95)}
# The captions "pF", "nF", "uF" of RB7 to RB9: the unit label must show the same ink.
CAPTION = {7: (320, 160, 343, 181), 8: (365, 160, 390, 181), 9: (405, 160, 430, 181)}
CLABEL, LLABEL = (303, 216, 345, 237), (303, 272, 345, 293)
WARNING = (100, 8, 380, 42)

DEFAULT_C0, DEFAULT_L = "22,4626924712059", "1,16392094021808"


def check(condition, message):
    if not condition:
        raise Failure(message)


def expect_text(s, at, name, expected):
    text = s.read_until(at, expected)
    check(text == expected, f"{name} shows {text!r}, expected {expected!r}")


def expect_results(s, c0, ind):
    expect_text(s, EDIT1, "Edit1", c0)
    expect_text(s, EDIT2, "Edit2", ind)


def checked_buttons(shot, shift=0):
    """A checked indicator has a dark dot in its middle. A language whose labels need a wider
    column moves the fields and buttons right by `shift`."""
    return {n for n, (x, y) in RB.items() if shot.pixel(x + shift, y)[0] < 128}


def is_red(rgb):
    return rgb[0] >= 200 and rgb[1] <= 80 and rgb[2] <= 80


def warning_shown(shot):
    return shot.count(WARNING, is_red) >= 40


def shot_when(s, what, condition, timeout=10.0):
    def probe():
        shot = s.shot()
        return shot if condition(shot) else None
    return wait_for(what, probe, timeout)


def replace_text(s, field, typed):
    s.click(field)
    s.key(*s.SELECT_LINE)
    s.type(typed)


def close_and_expect_exit_zero(s):
    code = s.close_main_window()
    check(code == 0, f"the program ended with exit code {code}")
    check(s.find_window("quelmar") is None, "a window was left open after closing")


# STEPS SHARED WITH THE WINDOWS SCENARIOS (run_e2e_windows.py)

def start_state(s):
    """The checked units, the hidden warning and the unit labels at start; gives the ink of 'mH'."""
    start = s.shot()
    s.screenshot("start", start)
    check(checked_buttons(start) == {2, 5, 7}, f"checked at start: {sorted(checked_buttons(start))}")
    check(not warning_shown(start), "the red warning is visible at start")
    check(start.ink(CLABEL) == start.ink(CAPTION[7]), "CLabel does not show 'pF' at start")
    ink_mh = start.ink(LLABEL)
    check(ink_mh, "LLabel is empty at start")
    return ink_mh


def calculate_cx_330_pf(s, ink_mh):
    """Calculate with Cx 330 (already typed): the results and 'nF'; gives the ink of 'uH'."""
    s.click(BUTTON1)
    expect_results(s, "2,24626924712059", "11,6392094021808")
    shot = s.shot()
    s.screenshot("cx-330-pf", shot)
    check(shot.ink(CLABEL) == shot.ink(CAPTION[8]), "CLabel does not show 'nF' for Cx 330 pF")
    ink_uh = shot.ink(LLABEL)
    check(ink_uh and ink_uh != ink_mh, "LLabel did not change from 'mH' for Cx 330 pF")
    return ink_uh


def units_by_mouse_and_keyboard(s, ink_mh, ink_uh):
    """With Cx 3,3 typed: nF by mouse, then all three groups by Tab and the arrow keys."""
    s.click(RB[8])
    s.click(BUTTON1)
    expect_results(s, DEFAULT_C0, DEFAULT_L)
    shot = s.shot()
    s.screenshot("cx-3_3-nf", shot)
    check(checked_buttons(shot) == {2, 5, 8}, f"checked after clicking nF: {sorted(checked_buttons(shot))}")
    check(shot.ink(CLABEL) == shot.ink(CAPTION[8]), "CLabel does not show 'nF' for Cx 3,3 nF")
    check(shot.ink(LLABEL) == ink_uh, "LLabel does not show 'uH' for Cx 3,3 nF")

    # Keyboard only: Tab enters each group at its checked button, the arrows
    # move and check within the group and wrap at its ends.
    s.click(MASK_EDIT3)
    s.key("Tab", "Tab", "Tab", "Left", "Left",  # Edit1, Edit2, kHz; Hz, wraps to MHz
          "Tab", "Right",                       # kHz of the second group; MHz
          "Tab", "Left",                        # nF; pF
          "Tab", "space")                       # Calculate
    shot = shot_when(s, "CLabel to show 'pF' after the keyboard Calculate",
                     lambda sh: sh.ink(CLABEL) == sh.ink(CAPTION[7]))
    s.screenshot("both-mhz", shot)
    check(checked_buttons(shot) == {3, 6, 7}, f"checked after the arrow keys: {sorted(checked_buttons(shot))}")
    ink_nh = shot.ink(LLABEL)
    check(ink_nh and ink_nh not in (ink_mh, ink_uh), "LLabel does not show a third unit ('nH') for MHz")
    expect_results(s, DEFAULT_C0, DEFAULT_L)


# SCENARIOS

def calculate(s):
    """Typing, three unit choices by mouse and keyboard, the default calculation."""
    ink_mh = start_state(s)

    # The caret starts in MaskEdit1 with its text selected: typing replaces it.
    s.type("984.37")
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,37")
    s.type("984,3")  # the read left the whole text selected
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,3")

    replace_text(s, MASK_EDIT3, "330")
    # Letters typed with Alt held are filtered like any other: none lands.
    s.key("alt+c", "alt+shift+x")
    ink_uh = calculate_cx_330_pf(s, ink_mh)

    replace_text(s, MASK_EDIT3, "3.39")
    s.key("BackSpace")
    expect_text(s, MASK_EDIT3, "MaskEdit3", "3,3")
    units_by_mouse_and_keyboard(s, ink_mh, ink_uh)

    # Back to the default units by mouse: the default calculation.
    s.click(RB[2])
    s.click(RB[5])
    s.click(BUTTON1)
    shot = shot_when(s, "LLabel to show 'mH' again", lambda sh: sh.ink(LLABEL) == ink_mh)
    s.screenshot("defaults", shot)
    check(checked_buttons(shot) == {2, 5, 7}, f"checked for the defaults: {sorted(checked_buttons(shot))}")
    check(shot.ink(CLABEL) == shot.ink(CAPTION[7]), "CLabel does not show 'pF' for the defaults")
    expect_results(s, DEFAULT_C0, DEFAULT_L)
    expect_text(s, MASK_EDIT2, "MaskEdit2", "919,1")

    # A double-click takes the whole number, not the part behind the comma.
    copied = s.copy_text((EDIT1[0] + 20, EDIT1[1]), double_click=True)
    check(copied == DEFAULT_C0, f"a double-click in Edit1 copied {copied!r}")


def refuse_in_mask_edit1(s, during_wait=None):
    """Types "1" in front of MaskEdit1; returns the screenshot with the warning."""
    s.click(MASK_EDIT1)
    s.key("Home")
    s.type("1")
    warned = shot_when(s, "the red warning", warning_shown)
    if during_wait:
        during_wait()
    shown_at = time.monotonic()
    wait_for("the red warning to go", lambda: not warning_shown(s.shot()), timeout=15)
    print(f"warning gone {time.monotonic() - shown_at:.1f} s after it was first seen")
    return warned


def refused_input(s):
    """An input of 1000 or more: the warning, then the last calculation's texts; keys typed
    while it stands are dropped. The Windows scenarios run it too."""
    check(not warning_shown(s.shot()), "the red warning is visible at start")
    # Before any Calculate the window's own texts come back.
    refuse_in_mask_edit1(s)
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,3")
    expect_results(s, DEFAULT_C0, DEFAULT_L)

    replace_text(s, MASK_EDIT3, "330")
    s.click(BUTTON1)
    expect_results(s, "2,24626924712059", "11,6392094021808")

    warned = refuse_in_mask_edit1(s)
    s.screenshot("warning", warned)
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,3")
    expect_results(s, "2,24626924712059", "11,6392094021808")
    expect_text(s, MASK_EDIT2, "MaskEdit2", "919,1")
    expect_text(s, MASK_EDIT3, "MaskEdit3", "330")
    s.screenshot("after-warning")

    # A key pressed while the warning stands is dropped: the field gets back
    # exactly the remembered text. (Typed after the pause, it would land.)
    refuse_in_mask_edit1(s, during_wait=lambda: s.type("5"))
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,3")
    expect_results(s, "2,24626924712059", "11,6392094021808")
    # Keys typed afterwards land as usual, at the end of the restored text.
    s.click(MASK_EDIT1)
    s.key("End")
    s.type("5")
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,35")

    # Typed quickly, "1234" is refused and the "5" behind it comes too late.
    started = time.monotonic()
    replace_text(s, MASK_EDIT1, "12345")
    shot_when(s, "the red warning", warning_shown)
    wait_for("the red warning to go", lambda: not warning_shown(s.shot()), timeout=15)
    print(f"warning gone {time.monotonic() - started:.1f} s after typing began")
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,3")


def _empty_mask_edit2_expect_box(s, caption):
    s.click(MASK_EDIT2)
    s.key("ctrl+a", "Delete")
    return _expect_box(s, caption)


def _expect_box(s, caption, timeout=10.0):
    """Waits for a box to take the focus from the main window; returns it."""
    def other_active():
        window = s.active_window()
        return window if window not in (None, s.main) else None
    box = wait_for(f"a message box captioned {caption!r}", other_active, timeout)
    name = s.window_name(box)
    check(name == caption, f"the message box is captioned {name!r}, expected {caption!r}")
    return box


def failure_box(s):
    """An empty input: the error box, its text copied, Enter, and on as before."""
    replace_text(s, MASK_EDIT3, "330")
    box = _empty_mask_edit2_expect_box(s, "quelmar")
    s.screenshot("failure-box")
    # Ctrl+C on the box itself copies nothing outside Windows; its text label
    # is selectable, so it is copied like a field.
    text = s.copy_text((s.window_width(box) * 55 // 100, 17), window=box)
    check(text == "'' ist kein gültiger Gleitkommawert.", f"the message box says {text!r}")
    s.key("Return")
    s.wait_active(s.main, "the main window to be active again after Enter")
    check(s.find_window("quelmar") is None, "the message box is still shown after Enter")
    # The focus is back in MaskEdit2.
    s.type("919,1")
    s.click(BUTTON1)
    expect_results(s, "2,24626924712059", "11,6392094021808")
    expect_text(s, MASK_EDIT2, "MaskEdit2", "919,1")
    s.screenshot("after-failure-box")


def long_failure_text(s):
    """A long pasted text: the box fits the screen, shows the whole text and
    closes with a click on its button."""
    pasted = "7" * 200000 + "x"
    s.set_clipboard(pasted)
    s.click(MASK_EDIT1)
    s.key("ctrl+a", "ctrl+v")
    box = _expect_box(s, "quelmar", timeout=30)
    s.screenshot("long-box")
    x, y, width, height = s.window_geometry(box)
    check(x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1],
          f"the box ({width} x {height} at {x}, {y}) does not fit the {SCREEN[0]} x {SCREEN[1]} screen")
    text = s.copy_text((width // 2, height // 3), window=box)
    check(text == f"'{pasted}' ist kein gültiger Gleitkommawert.",
          f"the box shows {len(text)} characters: {text[:40]!r}…")
    # The OK button sits in the box's bottom right corner.
    s.click((width - 40, height - 20), window=box)
    s.wait_active(s.main, "the main window to be active again after a click on OK")
    check(s.find_window("quelmar") is None, "the box is still shown after a click on OK")


def title_from_file_name(s):
    """The box's caption follows the program's file name: up to its first dot,
    the rest after the first letter in lower case."""
    copy = os.path.join(s.scratch.name, "CoilLab.V2")
    shutil.copy2(s.program, copy)
    s.start_program(copy)
    _empty_mask_edit2_expect_box(s, "Coillab")
    s.screenshot("title")
    s.key("Return")
    s.wait_active(s.main, "the main window to be active again after Enter")


def _english_terminal(s):
    """As a terminal with an English locale starts programs: LANG only, no LC_* variable."""
    for name in [name for name in s.env if name.startswith("LC_")]:
        del s.env[name]
    s.env.pop("LANGUAGE", None)
    s.env["LANG"] = "en_US.UTF-8"


def english_locale(s):
    """Under an English locale the window is English (see the screenshot) and every number text
    uses its decimal point: the window's own texts, the typed comma and point, and the results."""
    _english_terminal(s)
    s.start_program()
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984.3")
    expect_results(s, "22.4626924712059", "1.16392094021808")
    replace_text(s, MASK_EDIT3, "3,3")
    expect_text(s, MASK_EDIT3, "MaskEdit3", "3.3")
    replace_text(s, MASK_EDIT3, "330")
    s.click(BUTTON1)
    expect_results(s, "2.24626924712059", "11.6392094021808")
    replace_text(s, MASK_EDIT3, "3.3")
    s.click(BUTTON1)
    expect_results(s, "22.4626924712059", "1.16392094021808")
    s.screenshot("english")


def installed_command(s):
    """The installed quelmar command started from a terminal whose locale is English: the
    window's own inputs calculate, with the decimal point, and the failure box keeps its
    caption."""
    _english_terminal(s)
    s.start_program()
    # Docks tie the window to its launcher and icon by the window class.
    entry = os.path.join(os.path.dirname(s.program), os.pardir, "share", "applications", "de.quelmar.quelmar.desktop")
    with open(entry) as stream:
        named = [line.split("=", 1)[1].strip() for line in stream if line.startswith("StartupWMClass=")]
    window_class = s.x("xprop", "-id", str(s.main), "WM_CLASS").split("=", 1)[1].split(",")[-1].strip().strip('"')
    check(named == [window_class],
          f"the desktop entry names StartupWMClass {named}, the window's class is {window_class!r}")
    s.click(BUTTON1)
    shown, box = poll(lambda: s.find_window("quelmar"), bool, timeout=3)
    if shown:
        s.screenshot("unexpected-box")
        text = s.copy_text((s.window_width(box) * 55 // 100, 17), window=box)
        raise Failure(f"Calculate on the window's own inputs reported {text!r}")
    expect_results(s, "22.4626924712059", "1.16392094021808")
    # The results above are also the initial texts: a changed input shows that Calculate ran.
    replace_text(s, MASK_EDIT3, "330")
    s.click(BUTTON1)
    expect_results(s, "2.24626924712059", "11.6392094021808")
    s.screenshot("cx-330-pf")
    _empty_mask_edit2_expect_box(s, "quelmar")
    s.key("Return")
    s.wait_active(s.main, "the main window to be active again after Enter")


def bus_processes(display):
    """dbus-launch and dbus-daemon processes started for the X display `display`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as stream:
                name = stream.read().strip()
            if name not in ("dbus-launch", "dbus-daemon"):
                continue
            with open(f"/proc/{pid}/environ", "rb") as stream:
                if f"DISPLAY={display}".encode() in stream.read().split(b"\0"):
                    found.append(f"{name} ({pid})")
        except OSError:
            pass  # gone meanwhile, or not ours to read
    return found


def no_session_bus(s):
    """Started without a session bus (a bare X session) and with the accessibility switch the
    launchers set: no bus is autolaunched, which would outlive the program."""
    if shutil.which("dbus-launch") is None:
        raise Failure("dbus-launch is not installed (Debian package dbus-x11): a bus it starts could not be seen")
    s.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    s.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    s.start_program()
    s.click(BUTTON1)
    expect_results(s, DEFAULT_C0, DEFAULT_L)
    # Qt connects at start-up; give an autolaunch time to show.
    started, found = poll(lambda: bus_processes(s.env["DISPLAY"]), bool, timeout=2)
    check(not started, f"a session bus was started for the program: {', '.join(found)}")


# SWEEP FILES: Ctrl+O in the f1 field, Qt's own file dialog, a path typed into it

def coil_sweep(path, inductance, capacitance, series_loss=0.5):
    """A coil's sweep as an analyser saves it: S11 in RI against 50 ohms, 201 points from 0.2 to
    2 times its resonance, none of them on it. Gives the exact zero of the susceptance."""
    resonance = math.sqrt(1 / (inductance * capacitance) - (series_loss / inductance) ** 2) / (2 * math.pi)
    lines = ["! coil alone, port 1", "# MHz S RI R 50"]
    for i in range(201):
        hertz = resonance * (0.2 + 1.8 * i / 200)
        w = 2 * math.pi * hertz
        z = 1 / (1 / complex(series_loss, w * inductance) + complex(0, w * capacitance))
        s11 = (z - 50) / (z + 50)
        lines.append(f"{hertz / 1e6:.9f} {s11.real:.12g} {s11.imag:.12g}")
    with open(path, "w") as stream:
        stream.write("\n".join(lines) + "\n")
    return resonance


def open_with_ctrl_o(s, field, title, path):
    """Ctrl+O typed in the field opens Qt's file dialog; the path typed into it and Enter."""
    s.click(field)
    s.key("ctrl+o")
    dialog = wait_for(f"the file dialog {title!r}", lambda: s.find_window(title), timeout=15)
    s.wait_active(dialog, "the file dialog to get the focus")
    # The file name field has the focus; its completer may take the first Enter.
    s.type(path)
    s.key("Return")
    if not poll(lambda: s.find_window(title), lambda found: found is None, timeout=2)[0]:
        s.key("Return")
    wait_for("the file dialog to close", lambda: s.find_window(title) is None)


def sweep_file(s, title, mark, refusal, shot_name):
    """A sweep file opened with real keys fills f1 with the coil's resonance and moves its unit
    buttons to MHz; a file that is no sweep shows the failure box and leaves the field."""
    good = os.path.join(s.scratch.name, "spule.s1p")
    resonance = coil_sweep(good, 1.5e-6, 2e-12)
    bad = os.path.join(s.scratch.name, "notiz.s1p")
    with open(bad, "w") as stream:
        stream.write("Spule 3, 12 Windungen\n")
    shift = s.window_width(s.main) - CLIENT[0]
    field = (MASK_EDIT1[0] + shift, MASK_EDIT1[1])
    before = s.copy_text(field)
    check(checked_buttons(s.shot(), shift) == {2, 5, 7}, "the units at start are not kHz, kHz, pF")

    open_with_ctrl_o(s, field, title, good)
    s.wait_active(s.main, "the main window to be active again after the file dialog")
    shot = shot_when(s, "the unit buttons to move to MHz", lambda sh: checked_buttons(sh, shift) == {3, 5, 7})
    filled = s.copy_text(field)
    check(filled != before and mark in filled and filled.replace(mark, ".").replace(".", "", 1).isdigit(),
          f"MaskEdit1 shows {filled!r} after the sweep file")
    found = float(filled.replace(mark, ".")) * 1e6
    check(abs(found / resonance - 1) < 1e-5, f"filled in {found} Hz, the coil resonates at {resonance} Hz")
    s.screenshot(shot_name, shot)
    # The filled text is an input like a typed one: Calculate takes all of its digits (C0 from
    # f2 = 919,1 kHz and Cx = 3,3 pF, whatever its unit).
    s.click((BUTTON1[0] + shift, BUTTON1[1]))
    f2 = 919.1e3
    expected = 3.3 * f2 ** 2 / (found ** 2 - f2 ** 2)

    def calculated():
        text = s.copy_text((EDIT1[0] + shift, EDIT1[1]))
        try:
            ratio = float(text.replace(mark, ".")) / expected
        except ValueError:
            return None
        return text if abs(ratio / 1000 ** round(math.log10(ratio) / 3) - 1) < 1e-9 else None
    wait_for("Calculate to take the filled-in f1", calculated)
    expect_text(s, field, "MaskEdit1", filled)

    open_with_ctrl_o(s, field, title, bad)
    box = _expect_box(s, "quelmar")
    s.screenshot("sweep-refused")
    text = s.copy_text((s.window_width(box) * 55 // 100, 17), window=box)
    check(text == refusal, f"the box says {text!r}, expected {refusal!r}")
    s.key("Return")
    s.wait_active(s.main, "the main window to be active again after the box")
    expect_text(s, field, "MaskEdit1", filled)
    check(checked_buttons(s.shot(), shift) == {3, 5, 7}, "the refused file moved the unit buttons")


def sweep_file_german(s):
    sweep_file(s, "Messdatei öffnen", ",",
               "Die Datei 'notiz.s1p' wurde nicht übernommen: Zeile 1: Keine Touchstone-Datei: "
               "'Spule 3, 12 Windungen'",
               "sweep-filled")


def sweep_file_english(s):
    _english_terminal(s)
    s.start_program()
    sweep_file(s, "Open sweep file", ".",
               "The file 'notiz.s1p' was not used: Line 1: Not a Touchstone file: 'Spule 3, 12 Windungen'",
               "sweep-filled-english")


SCENARIOS = {f.__name__: f for f in (calculate, refused_input, failure_box, long_failure_text,
                                     title_from_file_name, english_locale, installed_command, no_session_bus,
                                     sweep_file_german, sweep_file_english)}
# Started with a program, or an environment, of its own.
OWN_PROGRAM = {"title_from_file_name", "english_locale", "installed_command", "no_session_bus",
               "sweep_file_english"}


def main(argv):
    if len(argv) != 4 or argv[3] not in SCENARIOS:
        print(f"usage: {argv[0]} PROGRAM OUTDIR {{{'|'.join(SCENARIOS)}}}", file=sys.stderr)
        return 2
    program, outdir, name = os.path.abspath(argv[1]), argv[2], argv[3]

    def play():
        with Session(program, outdir, name) as s:
            if name not in OWN_PROGRAM:
                s.start_program()
            SCENARIOS[name](s)
            close_and_expect_exit_zero(s)
    return run_scenario(name, outdir, missing_tools(), "xvfb xdotool xclip", play)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
