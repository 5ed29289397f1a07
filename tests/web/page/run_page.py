#!/usr/bin/python3
"""The page in a browser engine, driven by trusted key and mouse events.

    run_page.py --list
    run_page.py ENGINE SITE OUTDIR SCENARIO

--list prints each engine with each scenario, one test a line: the build
registers its tests from it. SITE is the built site's folder; screenshots go
to OUTDIR/ENGINE. Each scenario starts a server and a browser of its own,
and fails if an exception or an error reaches the page's console. Exit code
77 (skipped) when the engine's browser is not installed.
"""

import os
import shutil
import sys

# The imports of our own modules come after this, so that they leave no bytecode in the source tree.
sys.dont_write_bytecode = True
from browser import Failure, SiteServer  # noqa: E402
from scenarios import FLOOR, PAGE, SCENARIOS  # noqa: E402

SKIPPED = 77


def chromium(lang):
    from browser_chromium import Chromium
    return Chromium(lang=lang)


def firefox(lang):
    from browser_firefox import Firefox
    return Firefox(lang=lang)


def webkit(lang):
    from browser_webkit import WebKit
    return WebKit(lang=lang)


# Each engine: how to start it, and the programs it needs.
ENGINES = {
    'chromium': (chromium, ['chromium']),
    'firefox': (firefox, ['firefox-esr']),
    'webkit': (webkit, ['WebKitWebDriver', 'Xvfb', 'xclip']),
}


def main():
    if sys.argv[1:] == ['--list']:
        for engine in ENGINES:
            for name, (_, _, *only) in SCENARIOS.items():
                if not only or engine in only[0]:
                    print(engine, name)
        return
    if len(sys.argv) != 5 or sys.argv[1] not in ENGINES or sys.argv[4] not in SCENARIOS:
        sys.exit(f'usage: {sys.argv[0]} --list | {"|".join(ENGINES)} SITE OUTDIR {"|".join(SCENARIOS)}')
    engine, site, outdir, name = sys.argv[1:]
    start, programs = ENGINES[engine]
    missing = [program for program in programs if not shutil.which(program)]
    if missing:
        print(f'not installed: {" ".join(missing)}')
        sys.exit(SKIPPED)
    outdir = os.path.join(outdir, engine)
    os.makedirs(outdir, exist_ok=True)
    scenario, lang, *only = SCENARIOS[name]
    if only and engine not in only[0]:
        sys.exit(f'{name} runs in {" and ".join(sorted(only[0]))} only')
    # The benchmark's floor page beside the site, where the build wrote one (QUELMAR_FLOOR_PAGE).
    floor = os.environ.get('QUELMAR_FLOOR_PAGE')
    server = SiteServer(site, {'/' + FLOOR: floor} if floor and os.path.exists(floor) else None)
    b = start(lang)
    try:
        b.open(server.url(PAGE))
        scenario(b, server, lambda moment: os.path.join(outdir, f'{name}-{moment}.png'))
        b.pump()
        if b.problems:
            raise Failure('the console got: ' + '; '.join(b.problems))
    except Failure as failure:
        try:
            b.screenshot(os.path.join(outdir, f'{name}-failed.png'))
        except Exception:
            pass
        print(f'{engine} {name}: {failure}')
        sys.exit(1)
    finally:
        b.close()
        server.stop()
    print(f'{engine} {name}: passed')


if __name__ == '__main__':
    main()
