#!/usr/bin/env python3
"""The real quelmar executable as a native Wayland client, under headless sway.

    run_wayland.py PROGRAM OUTDIR

Starts sway headless (as the user nobody when run as root: sway refuses
root), the program on Qt's Wayland platform plugin, and drives it with the
keyboard alone: a Calculate, the refusal warning, and a failure box that stays
above the window when the window is clicked, closed with Return. Checks the
window's size and its application id as the compositor sees them. Saves
screenshots into OUTDIR. Exit code 77 (skipped) when sway, wtype, grim,
wl-clipboard or Qt's Wayland plugin is not installed.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
from run_e2e import check, warning_shown  # noqa: E402
from wayland_session import APP_ID, Session, missing_packages  # noqa: E402
from scenario_runner import run_scenario  # noqa: E402
from x11_session import CLIENT, poll, wait_for  # noqa: E402
BOX_CAPTION = "quelmar"


def expect_focused_text(s, name, expected):
    """Reads the focused field until it shows expected."""
    _, text = poll(s.copy_focused, lambda t: t == expected, timeout=10, interval=0.2)
    check(text == expected, f"{name} shows {text!r}, expected {expected!r}")


def box_on_top(s):
    """The failure box, when it has the focus and stands above the main window."""
    windows = s.windows()
    boxes = [w for w in windows if w.get("name") == BOX_CAPTION]
    if len(boxes) != 1 or not boxes[0].get("focused"):
        return None
    order = [w["id"] for w in windows]
    return boxes[0] if order.index(boxes[0]["id"]) > order.index(s.main["id"]) else None


def run(s):
    s.start_program()
    main = s.main
    check(main.get("type") == "floating_con", f"the main window is {main.get('type')}, not floating")
    size = (main["window_rect"]["width"], main["window_rect"]["height"])
    check(size == CLIENT, f"the floating window's client area is {size[0]} x {size[1]}, not {CLIENT[0]} x {CLIENT[1]}")
    check(main["app_id"] == APP_ID, f"the window's application id is {main['app_id']!r}")
    start = s.shot()
    s.screenshot("start")
    check(not warning_shown(start), "the red warning is visible at start")

    # Calculate, by keyboard: the focus starts in MaskEdit1 with its text selected.
    s.key("Tab", "Tab")
    s.type("330")
    s.shift_tab(3)  # MaskEdit2, MaskEdit1, Calculate
    s.key("space")
    s.key("Tab", "Tab", "Tab", "Tab")  # MaskEdit1 … Edit1
    expect_focused_text(s, "Edit1", "2,24626924712059")
    s.key("Tab")
    expect_focused_text(s, "Edit2", "11,6392094021808")
    s.screenshot("cx-330-pf")

    # An input of 1000 or more: the warning, then the texts of the last Calculate.
    s.shift_tab(4)  # Edit1, MaskEdit3, MaskEdit2, MaskEdit1
    s.key("Home")
    s.type("1")
    ok, shot = poll(s.shot, warning_shown, timeout=10, interval=0.1)
    check(ok, "the red warning did not show for 1984,3")
    s.screenshot("warning")
    wait_for("the red warning to go", lambda: not warning_shown(s.shot()), timeout=15)
    expect_focused_text(s, "MaskEdit1", "984,3")

    # An empty input: the failure box, above the window, also after a click into the window.
    s.ctrl("a")
    s.key("Delete")
    box = wait_for("the failure box above the window with the focus", lambda: box_on_top(s))
    s.screenshot("failure-box")
    window = s.window(main["id"])["rect"]
    inside = (window["x"] + 20, window["y"] + window["height"] - 20)
    check(not (box["rect"]["x"] <= inside[0] < box["rect"]["x"] + box["rect"]["width"]
               and box["rect"]["y"] <= inside[1] < box["rect"]["y"] + box["rect"]["height"]),
          "the box covers the point to click into the window")
    s.click(*inside)
    wait_for("the failure box back on top after a click into the window", lambda: box_on_top(s))
    s.screenshot("box-after-click")
    s.key("Return")
    wait_for("the main window to have the focus again", lambda: s.focused_window("Quelmar"))
    check(not [w for w in s.windows() if w.get("name") == BOX_CAPTION], "the failure box is still shown")
    # The focus is back in MaskEdit1.
    s.type("984,3")
    expect_focused_text(s, "MaskEdit1", "984,3")

    code = s.close_main_window()
    check(code == 0, f"the program ended with exit code {code}")
    check(not s.windows(), "a window was left open after closing")


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} PROGRAM OUTDIR", file=sys.stderr)
        return 2
    program, outdir = os.path.abspath(argv[1]), argv[2]
    missing = missing_packages()

    def play():
        with Session(program, outdir, "wayland") as s:
            run(s)
    return run_scenario("wayland", outdir, missing, " ".join(missing), play)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
