#!/usr/bin/env python3
"""The Windows downloads as a user installs them, under Wine on Xvfb.

    windows_packages.py DIST OLDER_DIST AS_USER_DIST PROBE OUTDIR SCENARIO

DIST holds this version's quelmar-VERSION-setup.exe, .msi and -windows.zip; OLDER_DIST the same
made with a lower version, to upgrade from; AS_USER_DIST the same with an installer that takes
the way of a user without administrator rights (Wine's user always has them). PROBE is
window_probe.exe (it reads a shortcut's target). Each scenario starts from a prefix with no
Quelmar installed and leaves none behind. The installers speak Windows' language, which Wine
takes from LC_ALL: German, unless a scenario says otherwise. Exit code 77 (skipped) when Xvfb,
xdotool, xclip or wine is not installed.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

# The imports of our own modules come after this, so that they leave no bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from run_e2e import BUTTON1, MASK_EDIT3, check, expect_results, replace_text  # noqa: E402
from wine_session import GERMAN, WineSession  # noqa: E402
from scenario_runner import run_scenario  # noqa: E402
from x11_session import Failure, missing_tools, wait_for  # noqa: E402
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
ENTRY = UNINSTALL + r"\Quelmar"
PROGRAM_FILES = r"C:\Program Files"
ALL_USERS_FOLDER = PROGRAM_FILES + r"\Quelmar"
ALL_USERS_START_MENU = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quelmar.lnk"
INSTALLED_FILES = ["LICENSE.txt", "README.txt", "quelmar.exe", "uninstall.exe"]


RELEASE_FACTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools",
                             "release_facts.sh")


def release_name(kind, version):
    """A release's name for one thing of VERSION, as tools/release_facts.sh gives it: kind "setup"
    is release_setup's quelmar-VERSION-setup.exe, and so on."""
    return subprocess.run(["bash", "-c", 'source "$0" && "release_$1" "$2"', RELEASE_FACTS, kind, version],
                          check=True, capture_output=True, text=True).stdout.strip()


class Packages:
    """One version's three downloads."""

    def __init__(self, folder):
        pattern = release_name("setup", "*")
        setups = glob.glob(os.path.join(folder, glob.escape(pattern).replace("[*]", "*")))
        if len(setups) != 1:
            raise Failure(f"expected one {pattern} in {folder}, found {setups}")
        before, after = pattern.split("*")
        name = os.path.basename(setups[0])
        self.version = name[len(before):len(name) - len(after)]
        self.setup = setups[0]
        self.msi = os.path.join(folder, release_name("msi", self.version))
        self.zip = os.path.join(folder, release_name("windows_zip", self.version))


class Prefix:
    """Paths and registry entries of the session's Wine prefix."""

    def __init__(self, s):
        self.s = s
        local, roaming = (self.variable(name) for name in ("LOCALAPPDATA", "APPDATA"))
        self.user_folder = local + r"\Programs\Quelmar"
        self.user_start_menu = roaming + r"\Microsoft\Windows\Start Menu\Programs\Quelmar.lnk"

    def variable(self, name):
        code, out = self.s.wine("cmd", "/c", "echo", f"%{name}%")
        check(code == 0 and out.strip() not in ("", f"%{name}%"), f"cmd does not know %{name}%: {out!r}")
        return out.strip()

    def path(self, windows_path):
        drive, rest = windows_path.split(":\\", 1)
        return os.path.join(self.s.env["WINEPREFIX"], f"drive_{drive.lower()}", *rest.split("\\"))

    def files(self, windows_folder):
        folder = self.path(windows_folder)
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else None

    def entry(self, root, key=ENTRY):
        """The values of a registry key as {name: data}, or None when it is missing."""
        code, out = self.s.wine("reg", "query", f"{root}\\{key}")
        if code != 0:
            return None
        values = {}
        for line in out.splitlines():
            match = re.match(r"\s+(\S+)\s+REG_\w+\s+(.*)$", line)
            if match:
                values[match.group(1)] = match.group(2).strip()
        return values

    def shortcut_target(self, windows_path):
        return self.s.probe("shortcut", windows_path)

    def msi_entries(self):
        """The installed programs' entries named Quelmar that Windows Installer made."""
        code, out = self.s.wine("reg", "query", f"HKLM\\{UNINSTALL}")
        check(code == 0, "no list of installed programs")
        keys = [line.strip().rsplit("\\", 1)[1] for line in out.splitlines() if "\\Uninstall\\{" in line]
        return {key: values for key in keys
                if (values := self.entry("HKLM", f"{UNINSTALL}\\{key}")) and values.get("DisplayName") == "Quelmar"}


def run(s, *argv, expect=0, timeout=120):
    code, out = s.wine(*argv, timeout=timeout)
    check(code == expect, f"{' '.join(argv)} ended with exit code {code}, expected {expect}; it said {out!r}")
    return out


def uninstall(s, p, folder):
    """The silent uninstall as the installed programs' entry starts it: the uninstaller starts a
    copy of itself and returns at once, and the folder goes last."""
    run(s, folder + r"\uninstall.exe", "/S")
    wait_for(f"the uninstaller to remove {folder}", lambda: p.files(folder) is None, timeout=60)


def expect_installed(s, p, packages, root, folder, start_menu):
    files = p.files(folder)
    check(files == INSTALLED_FILES, f"installed in {folder}: {files}")
    entry = p.entry(root)
    check(entry is not None, f"no {root} entry in the installed programs")
    for name, value in (("DisplayName", "Quelmar"), ("DisplayVersion", packages.version),
                        ("InstallLocation", folder), ("UninstallString", f'"{folder}\\uninstall.exe"')):
        check(entry.get(name) == value, f"the {root} entry's {name} is {entry.get(name)!r}, expected {value!r}")
    target = p.shortcut_target(start_menu)
    check(target == folder + r"\quelmar.exe", f"the Start-menu entry {start_menu} starts {target!r}")
    readme = open(os.path.join(p.path(folder), "README.txt"), encoding="utf-8-sig", newline="").read()
    check(f"Quelmar {packages.version} " in readme, "README.txt does not name the installed version")
    # The scenarios run under a German Windows: the installer's README is the German one.
    check("Quelmar ist ein kleiner Spulenrechner" in readme, "README.txt is not in the installer's language")


def expect_removed(p, root, folder, start_menu):
    check(p.files(folder) is None, f"{folder} is left after uninstalling: {p.files(folder)}")
    check(not os.path.exists(p.path(start_menu)), f"{start_menu} is left after uninstalling")
    check(p.entry(root) is None, f"the {root} entry is left after uninstalling")


def start_installed(s, p, folder):
    s.start_program(p.path(folder + r"\quelmar.exe"))


def clean(s, p):
    """Removes what an earlier, failed run left, so that each scenario starts from nothing."""
    for root, folder in (("HKCU", p.user_folder), ("HKLM", ALL_USERS_FOLDER)):
        if p.files(folder) is not None:
            s.wine(folder + r"\uninstall.exe", "/S", f"_?={folder}")
            shutil.rmtree(p.path(folder), ignore_errors=True)
        s.wine("reg", "delete", f"{root}\\{ENTRY}", "/f")
    for key in p.msi_entries():
        s.wine("msiexec", "/x", key, "/qn", timeout=120)


# SCENARIOS

def per_user(s, p, new, old, as_user):
    """/S /CurrentUser: into the user's programs folder, with an entry of the user's own; nothing
    into Program Files or the machine's entries. The licence reads well in a text box. The
    silent uninstall removes all of it, with the user's programs folder that the install made."""
    program_files = sorted(os.listdir(p.path(PROGRAM_FILES)))
    # As on a fresh profile, where the user's programs folder does not exist yet.
    programs = p.path(p.user_folder.rsplit("\\", 1)[0])
    if os.path.isdir(programs) and not os.listdir(programs):
        os.rmdir(programs)
    check(not os.path.exists(programs), f"{programs} holds something before the install")
    run(s, new.setup, "/S", "/CurrentUser")
    expect_installed(s, p, new, "HKCU", p.user_folder, p.user_start_menu)
    check(sorted(os.listdir(p.path(PROGRAM_FILES))) == program_files, "the per-user install wrote into Program Files")
    check(p.entry("HKLM") is None, "the per-user install made an entry for all users")

    licence = open(os.path.join(p.path(p.user_folder), "LICENSE.txt"), encoding="utf-8-sig", newline="").read()
    check("\n" not in licence.replace("\r\n", ""), "LICENSE.txt has a line end that is not CRLF")
    check("copy of this software and associated documentation files" in licence,
          "LICENSE.txt keeps the licence's hard line breaks inside a paragraph")

    uninstall(s, p, p.user_folder)
    expect_removed(p, "HKCU", p.user_folder, p.user_start_menu)
    check(not os.path.exists(programs), "the uninstall left the user's programs folder that the install made")


def all_users(s, p, new, old, as_user):
    """/S /AllUsers (Wine's user is an administrator): into Program Files with the machine's
    entry; the installed program calculates; the silent uninstall removes all of it."""
    run(s, new.setup, "/S", "/AllUsers")
    expect_installed(s, p, new, "HKLM", ALL_USERS_FOLDER, ALL_USERS_START_MENU)
    check(p.files(p.user_folder) is None and p.entry("HKCU") is None,
          "the install for all users also installed for the user alone")

    start_installed(s, p, ALL_USERS_FOLDER)
    replace_text(s, MASK_EDIT3, "330")
    s.click(BUTTON1)
    expect_results(s, "2,24626924712059", "11,6392094021808")
    s.screenshot("installed")
    code = s.close_main_window()
    check(code == 0, f"the installed program ended with exit code {code}")

    uninstall(s, p, ALL_USERS_FOLDER)
    expect_removed(p, "HKLM", ALL_USERS_FOLDER, ALL_USERS_START_MENU)


def without_admin(s, p, new, old, as_user):
    """A user without administrator rights: silent with no switch, the installer installs for
    the user alone; /AllUsers starts it again elevated, which installs for all users, and the
    uninstaller of that install elevates the same way. The way without elevation could not
    have written Program Files: its scope stays the user's."""
    run(s, as_user.setup, "/S")
    expect_installed(s, p, as_user, "HKCU", p.user_folder, p.user_start_menu)
    check(p.entry("HKLM") is None, "the install without administrator rights made an entry for all users")
    uninstall(s, p, p.user_folder)
    expect_removed(p, "HKCU", p.user_folder, p.user_start_menu)

    run(s, as_user.setup, "/S", "/AllUsers")
    expect_installed(s, p, as_user, "HKLM", ALL_USERS_FOLDER, ALL_USERS_START_MENU)
    check(p.entry("HKCU") is None and p.files(p.user_folder) is None,
          "the elevated install also installed for the user alone")
    uninstall(s, p, ALL_USERS_FOLDER)
    expect_removed(p, "HKLM", ALL_USERS_FOLDER, ALL_USERS_START_MENU)


def uninstall_running(s, p, new, old, as_user):
    """A Quelmar that the uninstaller cannot close (on another desktop, as another user's would
    be) makes it, and an install over it, fail with exit code 2 and say why, and nothing is
    removed; one that runs on the user's desktop it closes, and then removes everything."""
    run(s, new.setup, "/S", "/CurrentUser")
    # A desktop of its own: the uninstaller finds no window of Quelmar, but quelmar.exe is in use.
    s._spawn(["wine", "explorer", "/desktop=other,640x480", p.path(p.user_folder + r"\quelmar.exe")],
             log="other-desktop")
    wait_for("Quelmar to run on the other desktop", lambda: "quelmar.exe" in running_programs(s), timeout=60)
    # Run in place (_?=), the uninstaller waits for its end and gives its exit code.
    out = run(s, p.user_folder + r"\uninstall.exe", "/S", f"_?={p.user_folder}", expect=2)
    check("quelmar.exe" in out and "in Gebrauch" in out, f"the failed uninstall does not say why: {out!r}")
    expect_installed(s, p, new, "HKCU", p.user_folder, p.user_start_menu)
    # Installing again over it fails the same way, instead of the installer's generic box.
    out = run(s, new.setup, "/S", "/CurrentUser", expect=2)
    check("quelmar.exe" in out and "nicht ersetzen" in out, f"the failed install does not say why: {out!r}")
    expect_installed(s, p, new, "HKCU", p.user_folder, p.user_start_menu)
    run(s, "taskkill", "/f", "/im", "quelmar.exe")

    start_installed(s, p, p.user_folder)
    uninstall(s, p, p.user_folder)
    try:
        code = s.app.wait(timeout=10)
    except Exception:
        raise Failure("the uninstaller removed the program folder, but the program still runs")
    check(code == 0, f"the program closed by the uninstaller ended with exit code {code}")
    expect_removed(p, "HKCU", p.user_folder, p.user_start_menu)


UNINSTALLER = "Deinstallation von Quelmar"  # the wizard's caption ends with a space, its boxes' not


def uninstaller_windows(s):
    found = s.x("xdotool", "search", "--onlyvisible", "--name", f"^{UNINSTALLER}", check=False)
    return [int(w) for w in found.split() if s.window_name(w).strip() == UNINSTALLER]


def uninstall_while_running(s, p, new, in_place=False):
    """Quelmar installed for the user and running, the uninstaller started as the installed
    programs' entry starts it (or in place, to wait for its end and read what it writes), and
    told to uninstall: it asks to close Quelmar. Gives its window and its process."""
    run(s, new.setup, "/S", "/CurrentUser")
    start_installed(s, p, p.user_folder)
    argv = ["wine", p.path(p.user_folder + r"\uninstall.exe")]
    if in_place:
        uninstaller = s._spawn(argv + [f"_?={p.user_folder}"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    else:
        uninstaller = s._spawn(argv, log="uninstaller")
    wizard = wait_for("the uninstaller's window", lambda: next(iter(uninstaller_windows(s)), None), timeout=60)
    s.x("xdotool", "windowactivate", "--sync", str(wizard))
    s.key("Return")  # "Deinstallieren" on the confirmation page

    def asked():
        text = s.probe("box", UNINSTALLER)
        return text if text and "Quelmar läuft noch" in text else None
    wait_for("the box asking to close Quelmar", asked, timeout=30)
    check(p.files(p.user_folder) == INSTALLED_FILES, "the uninstaller removed files while Quelmar runs")
    return wizard, uninstaller


def asking_box(s, wizard):
    boxes = [w for w in uninstaller_windows(s) if w != wizard]
    check(len(boxes) == 1, f"expected one box beside the uninstaller's window, found {boxes}")
    s.x("xdotool", "windowactivate", "--sync", str(boxes[0]))
    return boxes[0]


def uninstall_asks(s, p, new, old, as_user):
    """Not silent, the uninstaller asks the user to close a running Quelmar and removes nothing
    meanwhile; once it is closed, Retry goes on and removes everything."""
    wizard, _ = uninstall_while_running(s, p, new)
    code = s.close_main_window()
    check(code == 0, f"the program ended with exit code {code}")
    asking_box(s, wizard)
    s.key("Return")  # Retry, the box's default button
    wait_for("the uninstaller to remove the program folder", lambda: p.files(p.user_folder) is None, timeout=60)
    expect_removed(p, "HKCU", p.user_folder, p.user_start_menu)
    s.x("xdotool", "windowactivate", "--sync", str(wizard))
    s.key("Return")  # "Beenden" on the last page
    wait_for("the uninstaller's window to close", lambda: not uninstaller_windows(s), timeout=20)


def uninstall_cancelled(s, p, new, old, as_user):
    """Not silent, the uninstaller asks the user to close a running Quelmar; Cancel in that box
    stops the uninstall, which says that the user cancelled and ends with exit code 2, and the
    installation stays whole with Quelmar running. Run in place, so that its end and what it
    writes can be read; the copy that the installed programs' entry starts runs the same code."""
    wizard, uninstaller = uninstall_while_running(s, p, new, in_place=True)
    asking_box(s, wizard)
    s.key("Escape")  # Cancel
    wizard_caption = s.window_name(wizard)

    def stopped():
        text = s.probe("box", wizard_caption)
        return text if text and "Abbruch der Deinstallation" in text else None
    wait_for("the uninstaller's page to say that it stopped", stopped, timeout=30)
    s.x("import", "-window", str(wizard), os.path.join(s.outdir, f"{s.name}.png"))
    check(uninstaller_windows(s) == [wizard], "a box is still shown beside the stopped uninstaller")
    expect_installed(s, p, new, "HKCU", p.user_folder, p.user_start_menu)
    check(s.app.poll() is None, "Quelmar ended although the user cancelled the uninstall")

    s.x("xdotool", "windowactivate", "--sync", str(wizard))
    s.key("Escape")  # the stopped page's Cancel closes it
    try:
        out, _ = uninstaller.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        raise Failure("the stopped uninstaller did not end when its window was closed")
    said = out.decode("utf-8", errors="replace")
    check(uninstaller.returncode == 2, f"the cancelled uninstall ended with exit code {uninstaller.returncode}")
    check("Vom Benutzer abgebrochen" in said and "Es wurde nichts geändert" in said,
          f"the cancelled uninstall does not say that the user cancelled: {said!r}")
    expect_installed(s, p, new, "HKCU", p.user_folder, p.user_start_menu)
    code = s.close_main_window()
    check(code == 0, f"the program ended with exit code {code}")
    uninstall(s, p, p.user_folder)
    expect_removed(p, "HKCU", p.user_folder, p.user_start_menu)


def running_programs(s):
    """The names of the prefix's processes, from wmic (which writes UTF-16)."""
    with tempfile.TemporaryFile() as out:
        subprocess.run(["wine", "wmic", "process", "get", "Name"], env=s.env, stdout=out,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=60)
        out.seek(0)
        return out.read().decode("utf-16", errors="replace").lower().split()


def upgrade(s, p, new, old, as_user):
    """The older version for all users, then the newer one run silently with no switch while the
    older Quelmar runs: it closes the program and replaces the older version in place, one entry."""
    check(old.version != new.version, f"the older packages have the same version {old.version}")
    run(s, old.setup, "/S", "/AllUsers")
    expect_installed(s, p, old, "HKLM", ALL_USERS_FOLDER, ALL_USERS_START_MENU)
    start_installed(s, p, ALL_USERS_FOLDER)

    run(s, new.setup, "/S")
    try:
        code = s.app.wait(timeout=10)
    except Exception:
        raise Failure("the installer replaced the program while it still runs")
    check(code == 0, f"the program closed by the installer ended with exit code {code}")
    expect_installed(s, p, new, "HKLM", ALL_USERS_FOLDER, ALL_USERS_START_MENU)
    check(p.entry("HKCU") is None and p.files(p.user_folder) is None,
          "the upgrade installed a second Quelmar for the user alone")

    uninstall(s, p, ALL_USERS_FOLDER)
    expect_removed(p, "HKLM", ALL_USERS_FOLDER, ALL_USERS_START_MENU)


def msi(s, p, new, old, as_user):
    """msiexec /i … /qn installs for all users with a Start-menu entry and an installed programs
    entry; a later version replaces an earlier one (one entry); msiexec /x … /qn removes it."""
    for packages in (old, new):
        run(s, "msiexec", "/i", packages.msi, "/qn")
        files = p.files(ALL_USERS_FOLDER)
        check(files == ["LICENSE.txt", "README.txt", "quelmar.exe"], f"the MSI installed {files}")
        entries = p.msi_entries()
        versions = [values.get("DisplayVersion") for values in entries.values()]
        check(versions == [packages.version], f"installed programs list Quelmar {versions}, expected "
                                              f"[{packages.version!r}]")
    # The package sets ALLUSERS=1, but Wine 8's msiexec still puts ProgramMenuFolder's shortcut
    # into the user's Start menu (seen with msiinfo and under Wine 8.0); Windows puts it into the
    # common one. Either is the MSI's Start-menu entry here.
    start_menus = [ALL_USERS_START_MENU, p.user_start_menu]
    made = [path for path in start_menus if os.path.exists(p.path(path))]
    check(len(made) == 1, f"the MSI made the Start-menu entries {made}")
    target = p.shortcut_target(made[0])
    check(target == ALL_USERS_FOLDER + r"\quelmar.exe", f"the MSI's Start-menu entry starts {target!r}")

    run(s, "msiexec", "/x", new.msi, "/qn")
    check(p.files(ALL_USERS_FOLDER) is None, f"the MSI's removal left {p.files(ALL_USERS_FOLDER)}")
    check(not os.path.exists(p.path(made[0])), "the MSI's removal left the Start-menu entry")
    check(p.msi_entries() == {}, "the MSI's removal left its installed programs entry")


def portable_zip(s, p, new, old, as_user):
    """The zip holds quelmar.exe, the licence and the README in one folder; its quelmar.exe starts."""
    folder = release_name("windows_folder", new.version)
    with zipfile.ZipFile(new.zip) as archive:
        names = sorted(archive.namelist())
        expected = sorted([folder + "/"] +
                          [f"{folder}/{name}" for name in ("LICENSE.txt", "README.txt", "quelmar.exe")])
        check(names == expected, f"the zip holds {names}")
        unpacked = tempfile.mkdtemp(prefix="quelmar-zip-")
        try:
            archive.extractall(unpacked)
            s.start_program(os.path.join(unpacked, folder, "quelmar.exe"))
            s.screenshot("started")
            code = s.close_main_window()
            check(code == 0, f"the zip's quelmar.exe ended with exit code {code}")
        finally:
            shutil.rmtree(unpacked, ignore_errors=True)


# The wizard's caption in each language (NSIS's own), with our header on the page that asks for
# whom to install, and the box that asks whether to quit (NSIS's own again).
LANGUAGES = [
    ("de_DE.UTF-8", 'Installation von Quelmar', ['Für wen installieren?',
                                                 'Nur für Sie oder für alle Benutzer dieses Computers.'],
     'Sind Sie sicher, dass Sie die Installation von Quelmar abbrechen möchten?'),
    ("en_US.UTF-8", 'Quelmar Setup', ['Choose Users', 'Just for you or for all users of this computer.'],
     'Are you sure you want to quit Quelmar Setup?'),
    ("fr_FR.UTF-8", 'Installation de Quelmar', ['Choix des utilisateurs',
                                                'Seulement pour vous ou pour tous les utilisateurs de cet ordinateur.'],
     "Êtes-vous sûr de vouloir quitter l'installation de Quelmar ?"),
    ("es_ES.UTF-8", 'Instalación de Quelmar', ['Elegir usuarios',
                                               'Solo para usted o para todos los usuarios de este equipo.'],
     '¿Está seguro de que desea salir de la instalación de Quelmar?'),
    ("it_IT.UTF-8", 'Installazione di Quelmar', ['Scelta degli utenti',
                                                 'Solo per te o per tutti gli utenti di questo computer.'],
     "Sei sicuro di voler interrompere l'installazione di Quelmar ?"),
    ("pt_BR.UTF-8", 'Instalação do Quelmar', ['Escolher Usuários',
                                              'Somente para você ou para todos os usuários deste computador.'],
     'Você tem certeza que quer sair da Instalação do Quelmar?'),
    ("nl_NL.UTF-8", 'Quelmar-installatie', ['Gebruikers kiezen',
                                            'Alleen voor u of voor alle gebruikers van deze computer.'],
     'Weet u zeker dat u de Quelmar-installatie wilt afsluiten?'),
    ("pl_PL.UTF-8", 'Instalator Quelmar', ['Wybierz użytkowników',
                                           'Tylko dla Ciebie lub dla wszystkich użytkowników tego komputera.'],
     'Czy na pewno chcesz zakończyć działanie instalatora Quelmar?'),
    ("cs_CZ.UTF-8", 'Instalace Quelmar', ['Volba uživatelů',
                                          'Pouze pro vás nebo pro všechny uživatele tohoto počítače.'],
     'Opravdu chcete instalaci programu Quelmar ukončit?'),
    ("ru_RU.UTF-8", 'Установка Quelmar', ['Режим установки',
                                          'Только для вас или для всех пользователей этого компьютера.'],
     'Вы действительно хотите отменить установку Quelmar?'),
    ("uk_UA.UTF-8", 'Quelmar Встановлення', ['Виберіть користувачів',
                                             'Лише для вас або для всіх користувачів цього комп’ютера.'],
     'Ви впевнені, що бажаєте покинути встановлення Quelmar?'),
    ("zh_CN.UTF-8", 'Quelmar 安装', ['选择用户', '只为你自己安装，或为本机的所有用户安装。'],
     '确定要退出 Quelmar 安装程序吗？'),
    ("ja_JP.UTF-8", 'Quelmar セットアップ', ['ユーザーの選択', '自分だけ、またはこのコンピューターのすべてのユーザーにインストールします。'],
     'Quelmar セットアップを中止しますか？'),
]
GERMAN_HEADER = LANGUAGES[0][2][0]


def languages(s, p, new, old, as_user):
    """Under a Windows of each language the installer's pages and its own texts are in that
    language: the page that asks for whom to install says so in it, each of its choices fits its
    line in the real font, and quitting there asks in it too. Nothing is installed. The page's
    screenshot in each language is saved for a person to look at."""
    for locale, caption, header, quit_question in LANGUAGES:
        setup = s._spawn(["wine", new.setup], log=f"setup-{locale}", env=dict(s.env, LC_ALL=locale))

        def wizards():
            found = s.x("xdotool", "search", "--onlyvisible", "--name", f"^{caption}", check=False)
            return [int(w) for w in found.split() if s.window_name(w).strip() == caption]
        wizard = wait_for(f"the installer's window under {locale}", lambda: next(iter(wizards()), None),
                          timeout=60)
        for page in ("welcome", "licence"):
            s.x("xdotool", "windowactivate", "--sync", str(wizard))
            s.key("Return")  # Next; on the licence page, the button that accepts it

        def scope_page():
            text = s.probe("box", s.window_name(wizard))
            return text if text and header[0] in text else None
        text = wait_for(f"the page that asks for whom to install under {locale}", scope_page, timeout=30)
        check(all(line in text for line in header) and (header[0] == GERMAN_HEADER or GERMAN_HEADER not in text),
              f"under {locale} the page that asks for whom to install reads {text!r}")
        s.x("import", "-window", str(wizard), os.path.join(s.outdir, f"{s.name}-{locale.split('.')[0]}.png"))
        measured = s.probe("fits", s.window_name(wizard)) or ""
        choices = [line.split("\t") for line in measured.splitlines() if line]
        check(len(choices) == 2 and all(fit == "fits" for fit, *_ in choices),
              f"under {locale} the choices do not fit their lines (text, needed, available): {choices}")

        s.x("xdotool", "windowactivate", "--sync", str(wizard))
        s.key("Escape")  # Cancel
        boxes = wait_for(f"the box that asks whether to quit under {locale}",
                         lambda: [w for w in wizards() if w != wizard] or None, timeout=30)
        text = s.probe("box", s.window_name(boxes[0]))
        check(text is not None and quit_question in text, f"under {locale} the box on quitting reads {text!r}")
        s.x("xdotool", "windowactivate", "--sync", str(boxes[0]))
        s.key("Return")  # Yes, the box's default button
        try:
            setup.wait(timeout=20)
        except Exception:
            raise Failure(f"the installer under {locale} did not end when told to quit")
        check(p.files(p.user_folder) is None and p.entry("HKCU") is None,
              f"the installer quit under {locale} installed something")


SCENARIOS = {f.__name__: f for f in (per_user, all_users, without_admin, uninstall_running, uninstall_asks,
                                     uninstall_cancelled, upgrade, msi, portable_zip, languages)}


def main(argv):
    if len(argv) != 7 or argv[6] not in SCENARIOS:
        print(f"usage: {argv[0]} DIST OLDER_DIST AS_USER_DIST PROBE OUTDIR {{{'|'.join(SCENARIOS)}}}",
              file=sys.stderr)
        return 2
    dist, older, as_user_dist, probe, outdir = map(os.path.abspath, argv[1:6])
    name = argv[6]
    missing = missing_tools() + ([] if shutil.which("wine") else ["wine"])

    def play():
        new, old, as_user = Packages(dist), Packages(older), Packages(as_user_dist)
        with WineSession(None, probe, outdir, name) as s:
            s.env.update(GERMAN)
            p = Prefix(s)
            clean(s, p)
            SCENARIOS[name](s, p, new, old, as_user)
    return run_scenario(name, outdir, missing, "xvfb xdotool xclip wine", play)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
