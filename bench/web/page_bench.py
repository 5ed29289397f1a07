#!/usr/bin/python3
"""How soon the page can be used, against a floor page, in a browser that is already open.

    page_bench.py SITE FLOOR [--rounds N] [--engines chromium,firefox] [--fresh]
    e.g. page_bench.py build-web/site build-web/bench/web/floor.html

Serves SITE on 127.0.0.1, with FLOOR (the floor page that floor_page.cpp writes: the German
window's markup, placed, with the site's style sheet and font, no script) beside it as
floor.html. One headless browser of each engine (German) is started once and stays open. Each
round visits both pages in alternating order (Quelmar, floor, then floor, Quelmar), and each
visit is a pair of navigations in that running browser:

  first visit   the page with nothing of its origin kept: Chromium's HTTP cache and the
                origin's storage (service worker, its cache) cleared; in Firefox a new user
                context (a container: its own HTTP cache, storage and service workers);
  repeat visit  a second navigation to the page, everything kept: for Quelmar once its
                service worker controls it.

A page is ready at the first frame drawn once its window is placed (main.window.placed; for
quelmar.html also data-ready: its core runs and its handlers are bound) and the document's fonts
(its Tahoma among them) have loaded. Times are from navigation start. With --fresh, the old
measure as well: a fresh Chromium per visit, whose own start falls into both first visits.

Prints, per engine, medians with quartiles, the ratio of the medians and the median of the
per-round ratios, with the load average before and after; then what a first visit fetches,
each file compressed with gzip -9 as a server would send it. It measures; it asserts nothing.
"""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web', 'page'))
from browser import SiteServer, wait_for  # noqa: E402
from browser_chromium import Chromium  # noqa: E402
from browser_firefox import Firefox  # noqa: E402

# Notes the time of the first frame after the page is ready. Runs in every document before the
# page's own scripts.
READY_WATCH = '''(() => {
  if (location.protocol !== 'http:')
    return;
  const usable = () => document.querySelector('main.window.placed') !== null &&
    (!location.pathname.endsWith('/quelmar.html') || document.documentElement.dataset.ready === 'true');
  const fontsLoaded = () => document.fonts.status === 'loaded' && [...document.fonts].some(
    (face) => face.family.replace(/"/g, '') === 'Tahoma' && face.status === 'loaded');
  let done = false;
  function check() {
    if (done || !fontsLoaded() || !usable())
      return;
    done = true;
    // After the frame that draws it.
    requestAnimationFrame(() => setTimeout(() => { window.__readyAt = performance.now(); }, 0));
  }
  document.fonts.addEventListener('loadingdone', check);
  new MutationObserver(check).observe(document, { attributes: true, subtree: true, childList: true });
  addEventListener('load', check);
})()'''
PAGES = ('quelmar.html', 'floor.html')
SERVICE_WORKER = 'navigator.serviceWorker.controller !== null'
# What the first visit fetched: every resource the document loaded, by its path.
FETCHED = "[location.pathname, ...performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)]"


class RunningChromium:
    """One Chromium for every round; a first visit clears the origin's cache and storage."""

    name = 'Chromium'

    def __init__(self, server):
        self.server = server
        self.browser = Chromium(lang='de-DE', width=900, height=700)
        # The test driver turns it on; a visitor without a screen reader has it off.
        self.browser.send('Accessibility.disable')
        self.browser.send('Page.addScriptToEvaluateOnNewDocument', source=READY_WATCH)

    def _ready(self, page):
        return wait_for(f'{page} to be ready', lambda: self.browser.evaluate('window.__readyAt'), 30)

    def visit(self, page):
        b = self.browser
        b.send('Page.navigate', url='about:blank')
        wait_for('about:blank', lambda: b.evaluate('location.href') == 'about:blank', 10)
        b.send('Network.clearBrowserCache')
        b.send('Storage.clearDataForOrigin', origin=self.server.url('')[:-1], storageTypes='all')
        b.send('Page.navigate', url=self.server.url(page))
        first = self._ready(page)
        fetched = b.evaluate(FETCHED)
        if page == 'quelmar.html':
            b.wait_until('the service worker', SERVICE_WORKER, 20)
        b.send('Page.navigate', url=self.server.url(page))
        wait_for('the second document', lambda: b.evaluate('window.__readyAt === undefined'), 10, 0.005)
        return first, self._ready(page), fetched

    def close(self):
        self.browser.close()


class RunningFirefox:
    """One Firefox for every round; a first visit opens a tab in a new user context."""

    name = 'Firefox'

    def __init__(self, server):
        self.server = server
        self.browser = Firefox(lang='de-DE', width=900, height=700)
        self.browser.send('script.addPreloadScript', functionDeclaration=f'() => {READY_WATCH}')

    def _ready(self, page):
        return wait_for(f'{page} to be ready', lambda: self.browser.evaluate('window.__readyAt'), 30)

    def visit(self, page):
        b = self.browser
        user = b.send('browser.createUserContext')['userContext']
        previous = b.context
        b.context = b.send('browsingContext.create', type='tab', background=False, userContext=user)['context']
        b.send('browsingContext.close', context=previous)
        try:
            b.send('browsingContext.navigate', context=b.context, url=self.server.url(page), wait='interactive')
            first = self._ready(page)
            fetched = b.evaluate(FETCHED)
            if page == 'quelmar.html':
                b.wait_until('the service worker', SERVICE_WORKER, 20)
            b.send('browsingContext.navigate', context=b.context, url=self.server.url(page), wait='interactive')
            return first, self._ready(page), fetched
        finally:
            # The next visit's tab comes first: a browser without a tab would end.
            b.send('browsingContext.create', type='tab', background=True)
            b.send('browser.removeUserContext', userContext=user)
            b.context = b.send('browsingContext.getTree')['contexts'][0]['context']

    def close(self):
        self.browser.close()


class FreshChromium:
    """A fresh Chromium for each visit (the earlier measure): its own start counts in."""

    name = 'Chromium, fresh browser per visit'

    def __init__(self, server):
        self.server = server

    def visit(self, page):
        b = Chromium(lang='de-DE', width=900, height=700)
        try:
            b.send('Accessibility.disable')
            b.send('Page.addScriptToEvaluateOnNewDocument', source=READY_WATCH)
            times = []
            for again in (False, True):
                if again and page == 'quelmar.html':
                    b.wait_until('the service worker', SERVICE_WORKER, 20)
                b.send('Page.navigate', url=self.server.url(page))
                if again:
                    wait_for('the second document', lambda: b.evaluate('window.__readyAt === undefined'), 10, 0.005)
                times.append(wait_for(f'{page} to be ready', lambda: b.evaluate('window.__readyAt'), 30))
            return times[0], times[1], None
        finally:
            b.close()

    def close(self):
        pass


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method='inclusive')
    return median, q1, q3


def measure(engine, rounds):
    """Alternating rounds after one warm-up visit of each page: {page: ([first...], [repeat...])}."""
    results = {page: ([], []) for page in PAGES}
    fetched = {}
    for page in PAGES:
        engine.visit(page)
    for index in range(rounds):
        for page in PAGES if index % 2 == 0 else reversed(PAGES):
            first, again, files = engine.visit(page)
            results[page][0].append(first)
            results[page][1].append(again)
            fetched[page] = files or fetched.get(page)
    return results, fetched


def report(name, results, rounds, load_before, load_after):
    print(f'{name}: {rounds} alternating rounds on {os.cpu_count()} cores; load average before '
          f'{load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f}, after '
          f'{load_after[0]:.2f} {load_after[1]:.2f} {load_after[2]:.2f}')
    print(f'  {"":13} {"quelmar median [q1 q3]":28} {"floor median [q1 q3]":28} ratio of medians (paired)')
    show = lambda m: f'{m[0]:.1f} ms [{m[1]:.1f} {m[2]:.1f}]'  # noqa: E731
    for index, visit in enumerate(('first visit', 'repeat visit')):
        q = quartiles(results['quelmar.html'][index])
        f = quartiles(results['floor.html'][index])
        paired = statistics.median(a / b for a, b in zip(results['quelmar.html'][index], results['floor.html'][index]))
        print(f'  {visit:13} {show(q):28} {show(f):28} {q[0] / f[0]:.2f} ({paired:.2f})')
    faster = statistics.median(a - b for a, b in zip(*results['quelmar.html']))
    print(f'  Quelmar first minus repeat visit, median of the rounds: {faster:.1f} ms')
    sys.stdout.flush()


def gzip_sizes(site, paths):
    sizes = {}
    for path in sorted(set(paths)):
        file = os.path.join(site, path.lstrip('/'))
        if os.path.isfile(file):
            with open(file, 'rb') as f:
                sizes[path.lstrip('/')] = len(gzip.compress(f.read(), compresslevel=9))
    return sizes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('site')
    parser.add_argument('floor')
    parser.add_argument('--rounds', type=int, default=15)
    parser.add_argument('--engines', default='chromium,firefox')
    parser.add_argument('--fresh', action='store_true', help='also a fresh Chromium per visit')
    args = parser.parse_args()
    engines = {'chromium': RunningChromium, 'firefox': RunningFirefox}
    chosen = [engines[name] for name in args.engines.split(',') if name]
    if args.fresh:
        chosen.append(FreshChromium)
    server = SiteServer(args.site, {'/floor.html': os.path.abspath(args.floor)})
    fetched = {}
    try:
        for make in chosen:
            load_before = os.getloadavg()
            engine = make(server)
            try:
                results, files = measure(engine, args.rounds)
            finally:
                engine.close()
            report(engine.name, results, args.rounds, load_before, os.getloadavg())
            fetched = fetched or files.get('quelmar.html') or {}
            time.sleep(1)
    finally:
        server.stop()
    sizes = gzip_sizes(args.site, fetched or [])
    print("What quelmar.html loads before it is ready on a first visit, each file's gzip -9:")
    for name, size in sorted(sizes.items(), key=lambda item: -item[1]):
        print(f'  {size:8d}  {name}')
    print(f'  {sum(sizes.values())} bytes ({sum(sizes.values()) / 1024:.1f} KiB)')
    everything = gzip_sizes(args.site, [os.path.relpath(os.path.join(folder, name), args.site)
                                        for folder, _, names in os.walk(args.site) for name in names])
    print(f'Every file of the site (what the service worker downloads): {sum(everything.values())} bytes '
          f'({sum(everything.values()) / 1024:.1f} KiB)')


if __name__ == '__main__':
    main()
