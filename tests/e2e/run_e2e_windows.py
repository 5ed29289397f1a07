#!/usr/bin/env python3
"""End-to-end runs of the real quelmar.exe under Wine on Xvfb.

    run_e2e_windows.py PROGRAM PROBE OUTDIR SCENARIO

As run_e2e.py does for the Linux program: each scenario starts the program on a display of its
own with a window manager, drives it with real mouse and key events, reads the fields back
through the Win32 API (window_probe.exe text), saves screenshots into OUTDIR, and ends by closing the window, which must
end the program with exit code 0. PROBE is window_probe.exe. The installers are run by
tests/release/windows_packages.py. Exit code 77 (skipped) when Xvfb, xdotool, xclip or wine is not
installed.
"""

import math
import os
import shutil
import subprocess
import sys

# The imports of our own modules come after this, so that they leave no bytecode in the source tree.
sys.dont_write_bytecode = True
from run_e2e import (BUTTON1, DEFAULT_C0, DEFAULT_L, EDIT1, EDIT2, MASK_EDIT1, MASK_EDIT2, MASK_EDIT3,  # noqa: E402
                     PANEL1, PANEL2, PANEL3, RB, calculate_cx_330_pf, check, expect_results, expect_text,
                     refuse_in_mask_edit1, refused_input, replace_text, start_state,
                     units_by_mouse_and_keyboard)
from wine_session import WineSession  # noqa: E402
from scenario_runner import run_scenario  # noqa: E402
from x11_session import CLIENT, Failure, missing_tools, poll, wait_for  # noqa: E402

BOX_CAPTION = "quelmar"  # the title rule on quelmar.exe


def expect_box(s, caption, text):
    def other_active():
        window = s.active_window()
        return window if window not in (None, s.main) else None
    box = wait_for(f"a message box captioned {caption!r}", other_active)
    name = s.window_name(box)
    check(name == caption, f"the message box is captioned {name!r}, expected {caption!r}")
    shown = s.box_text(caption)
    check(shown == text, f"the message box says {shown!r}, expected {text!r}")
    return box


def close_box_with_return(s):
    s.key("Return")
    s.wait_active(s.main, "the main window to be active again after Return")
    check(s.find_window(BOX_CAPTION) is None, "the message box is still shown after Return")


def close_and_expect_exit_zero(s):
    code = s.close_main_window()
    check(code == 0, f"the program ended with exit code {code}")


# SCENARIOS

def calculate(s):
    """Typing, three unit choices by mouse and keyboard, the default calculation."""
    ink_mh = start_state(s)

    # The caret starts in MaskEdit1 with its text selected: typing replaces it.
    s.type("984.37")
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,37")
    # Backspace is a character, and the filter drops it; Delete is a key and works.
    s.key("End", "BackSpace")
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,37")
    s.key("End", "shift+Left", "Delete")
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,3")

    replace_text(s, MASK_EDIT3, "330")
    ink_uh = calculate_cx_330_pf(s, ink_mh)

    replace_text(s, MASK_EDIT3, "3.3")
    units_by_mouse_and_keyboard(s, ink_mh, ink_uh)

    # Other inputs: f1 2 and f2 1 in kHz, Cx 1 pF, back to the first units by mouse.
    s.click(RB[2])
    s.click(RB[5])
    replace_text(s, MASK_EDIT1, "2")
    replace_text(s, MASK_EDIT2, "1")
    replace_text(s, MASK_EDIT3, "1")
    s.click(BUTTON1)
    expect_results(s, "333,333333333333", "18,9977219329383")
    s.screenshot("femtofarad")

    # A double-click takes the whole number, not the part behind the comma; a result field has
    # no key filter, so Ctrl+C copies there.
    # A copy that has not reached the clipboard yet (Wine under load) is tried again.
    _, copied = poll(lambda: s.copy_text((EDIT1[0] + 20, EDIT1[1]), double_click=True, copy="ctrl+c"),
                     lambda text: text is not None, timeout=10)
    check(copied == "333,333333333333", f"a double-click and Ctrl+C in Edit1 copied {copied!r}")


def failure_box(s):
    """An empty input: the error box with its caption and text, Return closes it, and the
    window goes on with the focus where it was."""
    replace_text(s, MASK_EDIT3, "330")
    s.click(MASK_EDIT2)
    s.key("Home", "shift+End", "Delete")
    expect_box(s, BOX_CAPTION, "'' ist kein gültiger Gleitkommawert.")
    s.screenshot("failure-box")
    close_box_with_return(s)
    s.type("919,1")
    s.click(BUTTON1)
    expect_results(s, "2,24626924712059", "11,6392094021808")
    expect_text(s, MASK_EDIT2, "MaskEdit2", "919,1")

    # A paste is no typed character: it lands unfiltered, and the guard judges the whole text.
    # Shift+Insert pastes as the context menu's "Paste" does (WM_PASTE).
    s.set_clipboard("-5000")
    s.click(MASK_EDIT1)
    s.key("Home", "shift+End", "shift+Insert")
    expect_text(s, MASK_EDIT1, "MaskEdit1", "-5000")
    s.set_clipboard("abc")
    s.key("Home", "shift+End", "shift+Insert")
    expect_box(s, BOX_CAPTION, "'abc' ist kein gültiger Gleitkommawert.")
    close_box_with_return(s)
    replace_text(s, MASK_EDIT1, "984,3")

    # Equal frequencies: the division by zero, and nothing changes.
    replace_text(s, MASK_EDIT2, "984,3")
    s.click(BUTTON1)
    expect_box(s, BOX_CAPTION, "Gleitkommadivision durch Null.")
    close_box_with_return(s)
    expect_results(s, "2,24626924712059", "11,6392094021808")


def context_menu(s):
    """The edit field's own context menu pastes, undoes and cuts without the key filter; the
    range guard judges what results. Its items are chosen by their German access keys."""
    s.set_clipboard("abc")
    s.click(MASK_EDIT1, button=3)
    s.key("i")  # Einfügen
    expect_box(s, BOX_CAPTION, "'abc' ist kein gültiger Gleitkommawert.")
    close_box_with_return(s)
    s.click(MASK_EDIT1, button=3)
    s.key("r")  # Rückgängig
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984,3")
    s.key("Home", "shift+End")
    s.click(MASK_EDIT1, button=3)
    s.key("a")  # Ausschneiden
    expect_box(s, BOX_CAPTION, "'' ist kein gültiger Gleitkommawert.")
    close_box_with_return(s)
    check(s.clipboard() == "984,3", f"the cut text is not in the clipboard: {s.clipboard()!r}")


def enter_starts_nothing(s):
    """Enter in an input or a result field calculates nothing; on the focused button it does."""
    replace_text(s, MASK_EDIT3, "330")
    s.key("Return")
    s.click(EDIT1)
    s.key("Return", "Escape")
    # The window takes keys in order: once End and Shift+Home behind them have selected Edit1's
    # text, Return and Escape have been handled, and whatever they started has happened.
    s.key("End", "shift+Home")

    def whole_text_selected():
        selection = s.selection(EDIT1)
        return selection is not None and selection[0] == 0 and selection[1] > 0
    wait_for("Edit1 to take the keys after Return and Escape", whole_text_selected)
    expect_results(s, DEFAULT_C0, DEFAULT_L)
    check(s.find_window(BOX_CAPTION) is None, "Return or Escape brought up a message box")
    s.click(EDIT2)
    s.key("Tab", "Tab", "Tab", "Tab")  # the three checked buttons, then Calculate
    _, caption, _ = s.focused()
    check(caption == "Calculate", f"four Tabs from Edit2 reached {caption!r}, not the button")
    s.key("Return")
    expect_results(s, "2,24626924712059", "11,6392094021808")


def _rect(left, top, width, height, panel=(0, 0)):
    return (panel[0] + left, panel[1] + top, width, height)


# The tab stops of the description, in order, each as the rectangle the probe reports.
TAB_CYCLE = [_rect(186, 48, 103, 21), _rect(186, 104, 103, 21), _rect(186, 160, 103, 21),
             _rect(187, 221, 102, 21), _rect(188, 275, 103, 21),
             _rect(56, 8, 34, 17, PANEL1), _rect(56, 8, 34, 17, PANEL2), _rect(10, 8, 31, 17, PANEL3),
             _rect(186, 328, 103, 25)]


def tab_order(s):
    """Tab visits the description's tab stops in order and wraps; Shift+Tab goes back; a group
    is entered at its checked button; a field entered by keyboard has its text selected."""
    seen = [s.focused()[2]]
    for _ in TAB_CYCLE:
        s.key("Tab")
        seen.append(s.focused()[2])
    check(seen == TAB_CYCLE + TAB_CYCLE[:1], f"Tab visits {seen}")
    s.key("shift+Tab")
    check(s.focused()[2] == TAB_CYCLE[-1], "Shift+Tab from MaskEdit1 does not reach the button")
    s.key("shift+Tab", "shift+Tab")
    check(s.focused()[2] == TAB_CYCLE[-3], "Shift+Tab does not enter the second group at 'kHz'")

    s.click(RB[3])
    s.click(EDIT2)
    s.key("Tab")
    check(s.focused()[2] == _rect(96, 8, 41, 17, PANEL1), "Tab from Edit2 does not reach the checked 'MHz'")
    s.click(BUTTON1)
    s.key("Tab", "Tab")
    s.type("1")
    expect_text(s, MASK_EDIT2, "MaskEdit2", "1")


def english_locale(s):
    """Under an English locale the window shows and takes the decimal point, and speaks English."""
    s.start_program(locale={"LANG": "en_US.UTF-8"})
    expect_text(s, MASK_EDIT1, "MaskEdit1", "984.3")
    expect_results(s, "22.4626924712059", "1.16392094021808")
    replace_text(s, MASK_EDIT3, "33,0")
    expect_text(s, MASK_EDIT3, "MaskEdit3", "33.0")
    s.click(BUTTON1)
    expect_results(s, "224.626924712059", "116.392094021808")
    s.click(MASK_EDIT2)
    s.key("Home", "shift+End", "Delete")
    expect_box(s, BOX_CAPTION, "'' is not a valid floating point value.")
    close_box_with_return(s)


def title_from_file_name(s):
    """The box's caption follows the program's file name: up to its first dot, the rest after
    the first letter in lower case."""
    copy = os.path.join(s.scratch.name, "CoilLab.V2.exe")
    shutil.copy2(s.program, copy)
    s.start_program(copy)
    s.click(MASK_EDIT2)
    s.key("Home", "shift+End", "Delete")
    expect_box(s, "Coillab", "'' ist kein gültiger Gleitkommawert.")
    s.screenshot("title")
    s.key("Return")
    s.wait_active(s.main, "the main window to be active again after Return")


def larger_font(s):
    """Where the window font measures more than its 13 design pixels (144 pixels per inch here),
    the window and its controls grow by the same ratio, and it works at the new places."""
    desktop = r"HKCU\Control Panel\Desktop"
    s.wine("reg", "add", desktop, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "144", "/f")
    try:
        s.start_program()
    finally:
        s.wine("reg", "delete", desktop, "/v", "LogPixels", "/f")
    _, _, width, height = s.window_geometry(s.main)
    ratio = width / CLIENT[0]
    s.screenshot("start")
    check(ratio > 1.3, f"the client area is {width} x {height} at 144 pixels per inch")
    check(abs(height - CLIENT[1] * ratio) <= 2, f"the client area {width} x {height} is not scaled evenly")

    def at(point):
        return (round(point[0] * ratio), round(point[1] * ratio))

    place = s.focused()[2]
    check(all(abs(v - d * ratio) <= 1 for v, d in zip(place, TAB_CYCLE[0])),
          f"MaskEdit1 is at {place} in the scaled window, not {TAB_CYCLE[0]} scaled by {ratio:.3f}")
    replace_text(s, at(MASK_EDIT3), "330")
    s.click(at(BUTTON1))
    expect_text(s, at(EDIT1), "Edit1", "2,24626924712059")
    expect_text(s, at(EDIT2), "Edit2", "11,6392094021808")


def _expect_start_in(s, text, moved, message):
    """The window as it starts: MaskEdit1 focused with `text`, right of its German place when
    `moved` is True (a longer language widens the labels' column), at it when False; clearing
    it brings up the failure box with `message`."""
    _, shown, place = s.focused()
    check(shown == text, f"MaskEdit1 shows {shown!r} at start, expected {text!r}")
    if moved is not None:
        check(place[0] > TAB_CYCLE[0][0] if moved else place == TAB_CYCLE[0], f"MaskEdit1 is at {place}")
    s.key("Delete")  # its whole text is selected
    expect_box(s, BOX_CAPTION, message)


def language_from_system(s):
    """Under a French Windows the window speaks French, with the comma of French regional settings."""
    s.start_program(locale={"LC_ALL": "fr_FR.UTF-8"})
    s.screenshot("fr")
    _expect_start_in(s, "984,3", True, "'' n'est pas une valeur en virgule flottante correcte.")
    s.screenshot("fr-failure-box")
    close_box_with_return(s)


def language_argument(s):
    """--language beats the system's languages; the decimal mark stays the regional format's."""
    s.start_program(locale={"LANG": "en_US.UTF-8"}, args=["--language", "ja"])
    s.screenshot("ja")
    # A Japanese sentence ends in the ideographic full stop, once.
    _expect_start_in(s, "984.3", None, "「」は有効な浮動小数点数ではありません。")
    s.screenshot("ja-failure-box")
    close_box_with_return(s)
    close_and_expect_exit_zero(s)

    s.start_program(locale={"LC_ALL": "fr_FR.UTF-8"}, args=["--language", "de"])
    s.screenshot("de")
    _expect_start_in(s, "984,3", False, "'' ist kein gültiger Gleitkommawert.")
    close_box_with_return(s)


# The warning, as a screen reader gets it: annotated (Windows) as an alert, or plain, by the system's
# own object of a label (Wine 8 keeps no annotations), whose role is the system's.
WARNING_NAME = {"annotated": "Wert muss kleiner 1000 sein", "plain": "!!!  Wert muss kleiner 1000 sein  !!!"}
ROLE_SYSTEM_ALERT = 8


def screen_reader(s):
    """A screen reader that listens hears the warning's alert, and asking then for its object gets
    its name and role: the first time it asks anything of the program (which starts the program's
    annotations only then), and again afterwards."""
    for attempt in ("first request", "later request"):
        out = os.path.join(s.scratch.name, f"alert-{attempt.split()[0]}.txt")
        with open(out, "w") as stream:
            listener = s._spawn(["wine", s.probe_program, "alert", "Quelmar"], stdout=stream,
                                stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)

        def heard():
            with open(out, encoding="utf-8") as stream:
                return stream.read().splitlines()
        wait_for("the screen reader to listen", lambda: "listening" in heard(), timeout=60)
        refuse_in_mask_edit1(s)
        try:
            code = listener.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure(f"the screen reader heard no alert ({attempt})")
        lines = heard()
        check(code == 0 and len(lines) == 2, f"the screen reader heard {lines} (exit code {code}) ({attempt})")
        name, role, kind = lines[1].split("\t")
        check(kind in WARNING_NAME, f"the probe says {kind!r} of annotations")
        check(name == WARNING_NAME[kind] and (kind == "plain" or int(role) == ROLE_SYSTEM_ALERT),
              f"the alert is {name!r} with role {role} ({attempt}, {kind})")


def write_coil_sweep(path, inductance, capacitance, points=201):
    """A one-port sweep of an ideal coil (L with C0 across it) from 0.2 to 2 times its resonance,
    as S11 against 50 ohms in RI, as an analyser saves it."""
    f0 = 1 / (2 * math.pi * math.sqrt(inductance * capacitance))
    lines = ["! coil sweep", "# MHz S RI R 50"]
    for i in range(points):
        hertz = f0 * (0.2 + 1.8 * i / (points - 1))
        w = 2 * math.pi * hertz
        z = 1 / (1 / (1j * w * inductance) + 1j * w * capacitance)
        s11 = (z - 50) / (z + 50)
        lines.append(f"{hertz / 1e6!r} {s11.real!r} {s11.imag!r}")
    with open(path, "w") as stream:
        stream.write("\n".join(lines) + "\n")
    return f0


def windows_path(path):
    """The path of a file of the host as Wine's programs see it (drive Z: is the root)."""
    return "Z:" + path.replace("/", "\\")


def open_with_ctrl_o(s, field, title, path):
    """Ctrl+O in `field`: the common dialog titled `title` opens; `path` typed into its file name
    box (None: Escape) and Return."""
    s.click(field)
    s.key("ctrl+o")

    def dialog():
        window = s.active_window()
        return window if window not in (None, s.main) and s.window_name(window) == title else None
    wait_for(f"the file dialog titled {title!r}", dialog, timeout=30)
    s.screenshot("dialog")
    if path is None:
        s.key("Escape")
        s.wait_active(s.main, "the main window to be active again after Escape")
        return
    s.type(windows_path(path))
    s.key("Return")
    wait_for(f"the file dialog titled {title!r} to close", lambda: s.find_window(title) is None)


# What the window says in each language that the sweep scenarios speak.
SWEEP_TEXTS = {
    "de": {"title": "Messdatei öffnen", "mark": ",",
           "refused": "Die Datei 'fallend.s1p' wurde nicht übernommen: Zeile 3: Die Frequenz steigt nicht an."},
    "en": {"title": "Open sweep file", "mark": ".",
           "refused": "The file 'fallend.s1p' was not used: Line 3: The frequency does not rise."},
}


def _sweep_file(s, language):
    texts = SWEEP_TEXTS[language]
    # 1.5 uH with 2 pF of its own: 91.888 MHz.
    coil = os.path.join(s.scratch.name, "spule.s1p")
    f0 = write_coil_sweep(coil, 1.5e-6, 2e-12)
    falling = os.path.join(s.scratch.name, "fallend.s1p")
    with open(falling, "w") as stream:
        stream.write("# MHz S RI\n2 0 0\n1 0 0\n")
    start = s.read_field(MASK_EDIT1)

    # Cancelled: nothing changes.
    open_with_ctrl_o(s, MASK_EDIT1, texts["title"], None)
    expect_text(s, MASK_EDIT1, "MaskEdit1", start)

    open_with_ctrl_o(s, MASK_EDIT1, texts["title"], coil)
    s.wait_active(s.main, "the main window to be active again after the file dialog")
    expected = f"{f0 / 1e6:.3f}".replace(".", texts["mark"])
    _, text = poll(lambda: s.read_field(MASK_EDIT1), lambda t: t is not None and t.startswith(expected), 10)
    check(text.startswith(expected), f"MaskEdit1 shows {text!r} after the file, expected {expected}...")
    _, checked = poll(s.checked_units, lambda units: units == {3, 5, 7}, 10)
    check(checked == {3, 5, 7}, f"checked after the file: {checked}, expected MHz for f1")
    s.screenshot("filled")
    check(abs(float(text.replace(texts["mark"], ".")) / (f0 / 1e6) - 1) < 1e-5, f"MaskEdit1 shows {text!r}")

    # A refused file: the box in the window's language, and f2 stays as it was.
    open_with_ctrl_o(s, MASK_EDIT2, texts["title"], falling)
    # Wine activates a window of its own for a moment as the dialog closes.
    wait_for("the failure box to be active",
             lambda: s.active_window() not in (None, s.main) and s.window_name(s.active_window()) == BOX_CAPTION)
    expect_box(s, BOX_CAPTION, texts["refused"])
    s.screenshot("refused")
    close_box_with_return(s)
    expect_text(s, MASK_EDIT2, "MaskEdit2", f"919{texts['mark']}1")
    check(s.checked_units() == {3, 5, 7}, "the refused file moved a unit button")
    expect_text(s, MASK_EDIT1, "MaskEdit1", text)


def sweep_file(s):
    """Ctrl+O in a frequency field opens the common file dialog; a sweep file chosen there fills
    the field and moves its unit button; a refused one is reported and changes nothing (German)."""
    _sweep_file(s, "de")


def sweep_file_english(s):
    """The same under an English Windows, with its decimal point."""
    s.start_program(locale={"LANG": "en_US.UTF-8"})
    _sweep_file(s, "en")


SCENARIOS = {f.__name__: f for f in (calculate, refused_input, failure_box, context_menu, enter_starts_nothing,
                                     tab_order, english_locale, title_from_file_name, larger_font,
                                     language_from_system, language_argument, screen_reader, sweep_file,
                                     sweep_file_english)}
# Started with a program, or an environment, of their own.
OWN_START = {"english_locale", "title_from_file_name", "larger_font", "language_from_system", "language_argument",
             "sweep_file_english"}


def main(argv):
    if len(argv) != 5 or argv[4] not in SCENARIOS:
        print(f"usage: {argv[0]} PROGRAM PROBE OUTDIR {{{'|'.join(SCENARIOS)}}}",
              file=sys.stderr)
        return 2
    program, probe, outdir, name = os.path.abspath(argv[1]), os.path.abspath(argv[2]), argv[3], argv[4]
    missing = missing_tools() + ([] if shutil.which("wine") else ["wine"])

    def play():
        with WineSession(program, probe, outdir, name) as s:
            if name not in OWN_START:
                s.start_program()
            SCENARIOS[name](s)
            close_and_expect_exit_zero(s)
    return run_scenario(name, outdir, missing, "xvfb xdotool xclip wine", play)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
