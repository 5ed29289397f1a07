"""What every end-to-end driver does with the one scenario it is asked to run (run_e2e.py,
run_e2e_windows.py, run_wayland.py, tests/release/windows_packages.py): skip it when a tool is
missing, start it without the screenshots of its last run, and say how it ended.
"""

import os
import sys

from x11_session import Failure

SKIPPED = 77  # CTest's SKIP_RETURN_CODE


def run_scenario(name, outdir, missing, packages, play):
    """Runs play() (which opens the scenario's session and drives it) and gives the exit code:
    SKIPPED when `missing` names a tool (Debian's `packages` bring them), 1 on a Failure, else 0.
    Screenshots go into outdir, named after the scenario."""
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (Debian: {packages})")
        return SKIPPED
    os.makedirs(outdir, exist_ok=True)
    for stale in os.listdir(outdir):
        if stale.startswith(name + "-"):
            os.remove(os.path.join(outdir, stale))
    try:
        play()
    except Failure as failure:
        print(f"FAIL: {name}: {failure}", file=sys.stderr)
        return 1
    print(f"PASS: {name} (screenshots in {outdir})")
    return 0
