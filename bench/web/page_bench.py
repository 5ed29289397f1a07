#!/usr/bin/python3
"""How soon the page takes input, and how much a first visit transfers.

    page_bench.py SITE [RUNS]

Serves SITE on 127.0.0.1, opens quelmar.html RUNS times (default 10) in a
fresh headless Chromium each, reloads it once from its service worker, and
prints the time from navigation start to the page's ready mark ('quelmar-ready': controls placed, handlers bound,
focus in the first field). Then the sum of the site's files compressed with
gzip -9, each on its own, as a server would send them. It measures; it
asserts nothing.
"""

import gzip
import os
import statistics
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web', 'chromium'))
from browser import Browser, SiteServer  # noqa: E402


READY = "performance.getEntriesByName('quelmar-ready')[0].startTime"


def ready_times(site, runs):
    """First visits, each in a fresh profile, and a reload of each (from the service worker)."""
    server = SiteServer(site)
    first, again = [], []
    try:
        for _ in range(runs):
            b = Browser()
            try:
                b.open(server.url('quelmar.html'))
                first.append(b.evaluate(READY))
                b.wait_until('the service worker', 'navigator.serviceWorker.controller !== null', 20)
                b.reload()
                again.append(b.evaluate(READY))
            finally:
                b.close()
    finally:
        server.stop()
    return first, again


def summary(times):
    return f'min {min(times):.0f} ms, median {statistics.median(times):.0f} ms, max {max(times):.0f} ms'


def transferred(site):
    sizes = {}
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                sizes[os.path.relpath(path, site)] = len(gzip.compress(f.read(), compresslevel=9))
    return sizes


def main():
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    first, again = ready_times(site, runs)
    print(f'ready after navigation start, first visit ({runs}): {summary(first)}')
    print(f'ready after navigation start, reload ({runs}):      {summary(again)}')
    sizes = transferred(site)
    for name, size in sorted(sizes.items(), key=lambda item: -item[1]):
        print(f'  {size:8d}  {name}')
    print(f'gzip -9 of every file: {sum(sizes.values())} bytes ({sum(sizes.values()) / 1024:.0f} KiB)')


if __name__ == '__main__':
    main()
