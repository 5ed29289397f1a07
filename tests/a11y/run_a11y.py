#!/usr/bin/env python3
"""The real quelmar executable as a screen reader meets it.

    run_a11y.py PROGRAM OUTDIR [LANGUAGE]

Starts Xvfb with a window manager, a D-Bus session bus and the AT-SPI bus,
then the program, and walks its accessible tree with pyatspi: roles and
names, the unit spoken with each result, the quantity of each radio button,
no leader dots in anything spoken, boundary queries at the end of every
field, and the refusal warning announced as a notification with its text
in the event. Exit code 77 (skipped) when Xvfb, dbus-daemon, the AT-SPI bus or
pyatspi is missing.

LANGUAGE is how the program's language is chosen: "de" (the default) a German
desktop; "en" an English one (LANG) whose numbers keep the German decimal
comma (LC_NUMERIC); "fr" the option --language fr on a German desktop. What
is spoken is expected in that language, from its po/ file through gettext.
"""

import ctypes
import gettext
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
from x11_session import Failure, Session, missing_tools, wait_for  # noqa: E402

SKIPPED = 77
PO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "po")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# A hung call must show as a failed call, not as a test that never ends.
CALL_TIMEOUT_MS = 1000

# The German source texts; tr() gives each in the language of the run.
FIELDS = {  # name -> (takes input, text at start)
    "Resonanzfrequenz": (True, "984,3"),
    "Resonanzfrequenz mit externer Kapazität": (True, "919,1"),
    "Externe Kapazität": (True, "3,3"),
    "Eigenkapazität": (False, "22,4626924712059"),
    "Induktivität": (False, "1,16392094021808"),
}
QUANTITIES = {
    "Einheit der Resonanzfrequenz": ("Hz", "kHz", "MHz"),
    "Einheit der Resonanzfrequenz mit externer Kapazität": ("Hz", "kHz", "MHz"),
    "Einheit der externen Kapazität": ("pF", "nF", "uF"),
}
WARNING = "Wert muss kleiner 1000 sein"
ANNOUNCEMENT = "Eigenkapazität %1$s, Induktivität %2$s"
MASK_EDIT1 = (237, 58)
tr = gettext.NullTranslations().gettext


def catalogue(language, scratch):
    """A language's texts from its .po file, by gettext's own tools; German is the source."""
    if language == "de":
        return gettext.NullTranslations()
    mo = os.path.join(scratch, f"{language}.mo")
    subprocess.run(["msgfmt", "-o", mo, os.path.join(PO_DIR, f"{language}.po")], check=True)
    with open(mo, "rb") as stream:
        return gettext.GNUTranslations(stream)


def check(condition, message):
    if not condition:
        raise Failure(message)


def missing_parts():
    missing = [tool for tool in missing_tools() + ["dbus-daemon"] if shutil.which(tool) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    # Not imported yet: pyatspi looks for the buses when it is imported.
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi (python3-pyatspi)")
    return missing


class AccessibilitySession(Session):
    """The X session of the end-to-end tests plus a session bus and the AT-SPI bus."""

    def start_buses(self):
        # The launcher's bus and registry outlive it by a moment: adopt them,
        # so that they are reaped here and not left to init.
        PR_SET_CHILD_SUBREAPER = 36
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1)
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        check(address.startswith("unix:"), "the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # Its own process group: the launcher starts the AT-SPI bus daemon and,
        # through it, the registry; they are ended with it.
        self.launcher = self._spawn([BUS_LAUNCHER, "--launch-immediately"], log="at-spi-bus",
                                    start_new_session=True)
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})

    def _end_all(self):
        launcher = getattr(self, "launcher", None)
        super()._end_all()
        if launcher is not None:
            try:
                os.killpg(launcher.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                try:
                    pid, _ = os.waitpid(-1, os.WNOHANG)
                except ChildProcessError:
                    break  # every adopted process is reaped
                if pid == 0:
                    time.sleep(0.05)


# THE TREE

def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_application(pyatspi, pid):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        return None
    return wait_for("the program on the AT-SPI bus", probe, timeout=20)


def labelled_by(pyatspi, node):
    return [target for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]


def spoken(pyatspi, node):
    """What a screen reader speaks for node: its labels' names, its name, its description."""
    return [label.name for label in labelled_by(pyatspi, node)] + [node.name, node.description]


def by_name(nodes, role, name):
    found = [n for n in nodes if n.getRole() == role and n.name == name]
    check(len(found) == 1, f"{len(found)} objects with role {role} and name {name!r}")
    return found[0]


# CHECKS

def check_fields(pyatspi, nodes):
    for source, (takes_input, text) in FIELDS.items():
        name = tr(source)
        field = by_name(nodes, pyatspi.ROLE_TEXT, name)
        states = field.getState()
        check(states.contains(pyatspi.STATE_READ_ONLY) != takes_input,
              f"{name}: read-only should be {not takes_input}")
        check(field.queryText().getText(0, -1) == text, f"{name} holds {field.queryText().getText(0, -1)!r}")
        labels = labelled_by(pyatspi, field)
        check([label.name for label in labels] == [name], f"{name} is labelled by {[l.name for l in labels]}")


def check_units(pyatspi, nodes, expected):
    """Each result is spoken with the unit its unit label shows."""
    for result, unit in expected:
        result = tr(result)
        field = by_name(nodes, pyatspi.ROLE_TEXT, result)
        check(unit in spoken(pyatspi, field), f"{result} is spoken as {spoken(pyatspi, field)}, without {unit!r}")
        shown = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and n.name == unit]
        check(shown, f"no unit label shows {unit!r}")


def check_radio_buttons(pyatspi, nodes):
    for source, units in QUANTITIES.items():
        quantity = tr(source)
        panel = [n for n in nodes if n.name == quantity]
        check(len(panel) == 1, f"no panel {quantity!r}")
        buttons = [panel[0].getChildAtIndex(i) for i in range(panel[0].childCount)]
        check([b.getRole() for b in buttons] == [pyatspi.ROLE_RADIO_BUTTON] * 3,
              f"{quantity}: children are not three radio buttons")
        names = [b.name for b in buttons]
        check(names == [f"{unit}, {quantity}" for unit in units], f"{quantity}: buttons named {names}")


def check_no_leader_dots(pyatspi, nodes):
    for node in nodes:
        for text in spoken(pyatspi, node):
            check(".." not in text, f"{node.getRoleName()} speaks {text!r}")


def check_boundaries_at_end(pyatspi, nodes):
    """Every boundary query at the end of each field answers; the program still answers after."""
    boundaries = {"char": pyatspi.TEXT_BOUNDARY_CHAR,
                  "word start": pyatspi.TEXT_BOUNDARY_WORD_START, "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
                  "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
                  "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
                  "line start": pyatspi.TEXT_BOUNDARY_LINE_START}
    for name in FIELDS:
        text = by_name(nodes, pyatspi.ROLE_TEXT, tr(name)).queryText()
        end = text.characterCount
        for what, boundary in boundaries.items():
            for offset in (end - 1, end):
                try:
                    text.getTextAtOffset(offset, boundary)
                except Exception as error:
                    raise Failure(f"{name}: getTextAtOffset({offset}, {what}) did not answer: {error}")
        whole = text.getTextAtOffset(end, pyatspi.TEXT_BOUNDARY_LINE_START)
        check(whole[0] == FIELDS[name][1], f"{name}: the line at the end reads {whole!r}")
        check(text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)[0] != "",
              f"{name}: no word at the start")
    # Text is never cached on the client side: this asks the program itself.
    first = by_name(nodes, pyatspi.ROLE_TEXT, tr("Resonanzfrequenz")).queryText()
    check(first.getText(0, -1) == FIELDS["Resonanzfrequenz"][1], "the program no longer answers")


def check_warning_is_announced(pyatspi, s, nodes):
    """Refused input: the warning and its text reach a listener before the pause ends."""
    from gi.repository import GLib
    spoken_warning = tr(WARNING)
    warning = by_name(nodes, pyatspi.ROLE_NOTIFICATION, spoken_warning)
    check(not warning.getState().contains(pyatspi.STATE_SHOWING), "the warning shows at start")
    field = by_name(nodes, pyatspi.ROLE_TEXT, tr("Resonanzfrequenz"))
    events = []

    def listen(event):
        # Nothing here may ask the program: it is blocked during the pause.
        events.append((time.monotonic(), event.type, event.detail1, event.any_data, event.source))

    kinds = ("object:text-changed:insert", "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(listen, *kinds)
    loop = GLib.MainLoop()
    GLib.timeout_add(8000, loop.quit)

    def type_refused_value():
        s.click(MASK_EDIT1)
        s.key("Home")
        s.type("1")
    typist = threading.Thread(target=type_refused_value)
    typist.start()

    def restored():
        if any(e[1] == "object:text-changed:insert" and e[3] == "984,3" for e in events):
            loop.quit()
            return False
        return True
    GLib.timeout_add(50, restored)
    loop.run()
    typist.join()
    pyatspi.Registry.deregisterEventListener(listen, *kinds)

    said = [e for e in events if e[1] == "object:text-changed:insert" and e[3] == spoken_warning]
    back = [e for e in events if e[1] == "object:text-changed:insert" and e[3] == "984,3"]
    check(said, f"no text event carried {spoken_warning!r}; seen: {[(e[1], e[3]) for e in events]}")
    check(back, "the field did not get its text back")
    check(said[0][4] == warning, "the warning's text came from another object than the warning")
    showing = [e for e in events if e[1] == "object:state-changed:showing" and e[4] == warning and e[2] == 1]
    check(showing, "the warning sent no showing event")
    # Sent before the pause, so it arrives a pause's length before the restore, not just ahead of it.
    lead = back[0][0] - said[0][0]
    print(f"the warning's text arrived {lead:.2f} s before the restored field text")
    check(lead > 1.0, f"the warning arrived only {lead:.2f} s before the restore: not before the pause")
    check(field.queryText().getText(0, -1) == "984,3", "the field did not get its text back")


def check_attribute_runs(pyatspi, nodes):
    """Each field's text is one attribute run, however a client walks it.

    Orca joins the runs from getAttributeRun to split a text by language and
    speaks what the joined runs cover: empty runs left out the last digit."""
    for name in FIELDS:
        text = by_name(nodes, pyatspi.ROLE_TEXT, tr(name)).queryText()
        whole = text.getText(0, -1)
        offset, covered = 0, []
        while offset < len(whole):
            _, start, end = text.getAttributeRun(offset, False)
            covered.append((max(start, offset), end))
            offset = max(end, offset + 1)
        check(covered == [(0, len(whole))], f"{name}: attribute runs {covered} for {len(whole)} characters")


def listen_while(pyatspi, kinds, act, done, timeout_ms):
    """Runs act() in a thread and collects events of `kinds` until done(events) or the timeout.

    Nothing in a listener may ask the program: it can be blocked."""
    from gi.repository import GLib
    events = []

    def listen(event):
        events.append((event.type, event.detail1, event.any_data, event.source))

    pyatspi.Registry.registerEventListener(listen, *kinds)
    loop = GLib.MainLoop()
    GLib.timeout_add(timeout_ms, loop.quit)
    actor = threading.Thread(target=act)
    actor.start()

    def finished():
        if done(events):
            loop.quit()
            return False
        return True
    GLib.timeout_add(50, finished)
    loop.run()
    actor.join()
    pyatspi.Registry.deregisterEventListener(listen, *kinds)
    return events


def check_calculate_is_announced(pyatspi, s, nodes, announcement):
    """A completed Calculate announces its results in a notification and moves no focus; a
    Calculate that fails announces nothing."""
    calculate = by_name(nodes, pyatspi.ROLE_PUSH_BUTTON, tr("Calculate")).queryAction()
    kinds = ("object:text-changed:insert", "object:state-changed:focused")

    def announced(events):
        return [e for e in events if e[0] == "object:text-changed:insert" and e[2] == announcement]
    events = listen_while(pyatspi, kinds, lambda: calculate.doAction(0), announced, 8000)
    said = announced(events)
    check(len(said) == 1, f"{len(said)} announcements of {announcement!r}; seen: {[(e[0], e[2]) for e in events]}")
    check(said[0][3].getRole() == pyatspi.ROLE_NOTIFICATION, f"the announcement came from a {said[0][3].getRoleName()}")
    moved = [e for e in events if e[0] == "object:state-changed:focused"]
    check(not moved, f"the focus moved: {[(e[3].name, e[1]) for e in moved]}")

    # Equal frequencies: the division fails and its box speaks instead.
    frequency = by_name(nodes, pyatspi.ROLE_TEXT, tr("Resonanzfrequenz mit externer Kapazität"))
    frequency.queryEditableText().setTextContents(FIELDS["Resonanzfrequenz"][1])
    box = []

    def fail_and_close():
        calculate.doAction(0)
        box.append(wait_for("the failure box", lambda: s.active_window() not in (None, s.main)))
        s.key("Return")
        s.wait_active(s.main, "the main window to be active again after the failure box")
    events = listen_while(pyatspi, kinds, fail_and_close, lambda events: False, 4000)
    check(box, "no failure box came up")
    notes = [e for e in events if e[0] == "object:text-changed:insert" and e[3].getRole() == pyatspi.ROLE_NOTIFICATION]
    check(not notes, f"a failed Calculate announced {[e[2] for e in notes]}")
    frequency.queryEditableText().setTextContents(FIELDS["Resonanzfrequenz mit externer Kapazität"][1])


def start(s, language):
    """The program in `language`, chosen as the run's docstring says."""
    s.start_buses()
    if language == "en":
        for name in [name for name in s.env if name.startswith("LC_") and name != "LC_NUMERIC"]:
            del s.env[name]
        s.env.pop("LANGUAGE", None)
        s.env["LANG"] = "en_US.UTF-8"
        s.start_program()
    elif language == "de":
        s.start_program()
    else:
        s.start_program(arguments=["--language", language])


def run(s, language):
    start(s, language)
    import pyatspi
    from gi.repository import Atspi
    Atspi.set_timeout(CALL_TIMEOUT_MS, 20000)
    app = find_application(pyatspi, s.app.pid)
    nodes = list(walk(app))
    print(f"{len(nodes)} accessible objects")
    check(app.getChildAtIndex(0).name == "Quelmar", "the program's window is not named Quelmar")
    if language != "de":
        # Nothing of the German may be left: the run would prove nothing.
        spoken_names = {n.name for n in nodes}
        german = [name for name in list(FIELDS) + list(QUANTITIES) if name in spoken_names]
        check(not german, f"named in German: {german}")
    by_name(nodes, pyatspi.ROLE_PUSH_BUTTON, tr("Calculate"))
    check_fields(pyatspi, nodes)
    check_units(pyatspi, nodes, [("Eigenkapazität", "pF"), ("Induktivität", "mH")])
    check_radio_buttons(pyatspi, nodes)
    check_no_leader_dots(pyatspi, nodes)
    check_boundaries_at_end(pyatspi, nodes)

    # A unit that changes is spoken as it changes: 3,3 nF makes the self-capacitance nF.
    nf = by_name(nodes, pyatspi.ROLE_RADIO_BUTTON, "nF, " + tr("Einheit der externen Kapazität"))
    nf.queryAction().doAction(0)
    by_name(nodes, pyatspi.ROLE_PUSH_BUTTON, tr("Calculate")).queryAction().doAction(0)
    wait_for("the new result", lambda: by_name(nodes, pyatspi.ROLE_TEXT, tr("Eigenkapazität"))
             .queryText().getText(0, -1) == "22,4626924712059" and
             any(n.getRole() == pyatspi.ROLE_LABEL and n.name == "nF" for n in walk(app)))
    check_units(pyatspi, list(walk(app)), [("Eigenkapazität", "nF"), ("Induktivität", "uH")])
    check_attribute_runs(pyatspi, nodes)
    announcement = tr(ANNOUNCEMENT).replace("%1$s", "22,4626924712059 nF").replace("%2$s", "1,16392094021808 uH")
    check_calculate_is_announced(pyatspi, s, list(walk(app)), announcement)

    check_warning_is_announced(pyatspi, s, list(walk(app)))
    code = s.close_main_window()
    check(code == 0, f"the program ended with exit code {code}")


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] not in ("de", "en", "fr")):
        print(f"usage: {argv[0]} PROGRAM OUTDIR [de|en|fr]", file=sys.stderr)
        return 2
    language = argv[3] if len(argv) == 4 else "de"
    missing = missing_parts()
    if missing:
        print(f"SKIPPED: not installed: {', '.join(missing)}")
        return SKIPPED
    program, outdir = os.path.abspath(argv[1]), argv[2]
    os.makedirs(outdir, exist_ok=True)
    global tr
    try:
        with AccessibilitySession(program, outdir, f"a11y-{language}") as s:
            tr = catalogue(language, s.scratch.name).gettext
            run(s, language)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
