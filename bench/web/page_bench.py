#!/usr/bin/python3
"""How soon the page can be used, against a floor page, and what a first visit transfers.

    page_bench.py SITE FLOOR [ROUNDS]
    e.g. page_bench.py build-web/site build-web/bench/web/floor.html

Serves SITE on 127.0.0.1, with FLOOR (the floor page that floor_page.cpp writes: the German
window's markup with the site's style sheet and font, no script) beside it as floor.html. Each
round opens both pages in alternating order, each in a fresh headless Chromium (its own profile:
nothing cached, no service worker), then reloads it once (from the HTTP cache, and for
quelmar.html from its service worker). A page counts as ready at the first
frame drawn once its window font has loaded and, for quelmar.html, once the page says it takes
input (its core is running and its first Calculate can run). Times are from navigation start.
Prints medians with quartiles and the ratio quelmar / floor; then the site's files compressed
with gzip -9, each on its own, as a server would send them. It measures; it asserts nothing.
"""

import gzip
import os
import statistics
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web', 'page'))
from browser import SiteServer, wait_for  # noqa: E402
from browser_chromium import Chromium  # noqa: E402

# Notes the time of the first frame after the page is ready: the window font loaded and the
# page's own condition met. Runs in every document before the page's own scripts.
READY_WATCH = '''(() => {
  const usable = () => %s;
  const fontLoaded = () => [...document.fonts].some(
    (face) => face.family.replace(/"/g, '') === 'Tahoma' && face.status === 'loaded');
  let done = false;
  function check() {
    if (done || !fontLoaded() || !usable())
      return;
    done = true;
    // After the frame that draws it.
    requestAnimationFrame(() => setTimeout(() => { window.__readyAt = performance.now(); }, 0));
  }
  document.fonts.addEventListener('loadingdone', check);
  new MutationObserver(check).observe(document, { attributes: true, subtree: true, childList: true });
  addEventListener('load', check);
})()'''
USABLE = {
    'quelmar.html': "document.documentElement.dataset.ready === 'true'",
    'floor.html': 'true',
}


def visit(server, page, chromium):
    """First visit and reload of `page` in a fresh browser: their ready times in ms."""
    browser = chromium()
    try:
        # The test driver turns it on; a visitor without a screen reader has it off.
        browser.send('Accessibility.disable')
        browser.send('Page.addScriptToEvaluateOnNewDocument', source=READY_WATCH % USABLE[page])
        times = []
        for navigate in (lambda: browser.send('Page.navigate', url=server.url(page)),
                         lambda: browser.send('Page.reload', ignoreCache=False)):
            if times and page == 'quelmar.html':
                browser.wait_until('the service worker', 'navigator.serviceWorker.controller !== null', 20)
            navigate()
            times.append(wait_for(f'{page} to be ready', lambda: browser.evaluate('window.__readyAt'), 30))
        return times
    finally:
        browser.close()


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method='inclusive')
    return median, q1, q3


def shown(figures):
    """A median and its quartiles in milliseconds, as the table prints them."""
    return f'{figures[0]:.1f} ms [{figures[1]:.1f} {figures[2]:.1f}]'


def transferred(site):
    sizes = {}
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                sizes[os.path.relpath(path, site)] = len(gzip.compress(f.read(), compresslevel=9))
    return sizes


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, floor = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    load_before = os.getloadavg()
    server = SiteServer(site, {'/floor.html': os.path.abspath(floor)})
    results = {page: ([], []) for page in USABLE}

    def chromium():
        return Chromium(lang='de-DE', width=900, height=700)

    try:
        visit(server, 'quelmar.html', chromium)  # warm-up: the system's caches, not the browser's
        visit(server, 'floor.html', chromium)
        for index in range(rounds):
            order = list(USABLE) if index % 2 == 0 else list(reversed(USABLE))
            for page in order:
                first, again = visit(server, page, chromium)
                results[page][0].append(first)
                results[page][1].append(again)
    finally:
        server.stop()
    load_after = os.getloadavg()
    print(f'{rounds} alternating rounds on {os.cpu_count()} cores; load average before '
          f'{load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f}, after '
          f'{load_after[0]:.2f} {load_after[1]:.2f} {load_after[2]:.2f}')
    print(f'{"":12} {"quelmar median [q1 q3]":28} {"floor median [q1 q3]":28} ratio of medians (paired)')
    for index, name in enumerate(('first visit', 'reload')):
        q = quartiles(results['quelmar.html'][index])
        f = quartiles(results['floor.html'][index])
        paired = statistics.median(a / b for a, b in zip(results['quelmar.html'][index], results['floor.html'][index]))
        print(f'{name:12} {shown(q):28} {shown(f):28} {q[0] / f[0]:.2f} ({paired:.2f})')
    sizes = transferred(site)
    for name, size in sorted(sizes.items(), key=lambda item: -item[1]):
        print(f'  {size:8d}  {name}')
    print(f'gzip -9 of every file: {sum(sizes.values())} bytes ({sum(sizes.values()) / 1024:.0f} KiB)')


if __name__ == '__main__':
    main()
