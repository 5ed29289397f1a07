#!/usr/bin/env python3
"""Serves a folder over HTTP on 127.0.0.1 until interrupted, on a port that the system chooses
(port 0): nothing can take the port between choosing and binding it.

    serve_site.py FOLDER [PAGE]

Prints the address of PAGE (default: the folder itself) on the first line of its output, as soon
as the server listens; a script waits for that line.
"""

import functools
import http.server
import sys


def main(argv):
    if len(argv) not in (2, 3):
        print(f'usage: {argv[0]} FOLDER [PAGE]', file=sys.stderr)
        return 2
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=argv[1])
    with http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler) as server:
        # localhost, not the number: a service worker needs a secure origin, which both are, and
        # localhost is the one people type.
        print(f'http://localhost:{server.server_address[1]}/{argv[2] if len(argv) == 3 else ""}', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
