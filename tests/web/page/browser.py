"""What every engine's driver shares: the local server that gives the site,
the waiting, and the interface the scenarios call.

A driver (browser_chromium.py, browser_firefox.py, browser_webkit.py) owns
one browser with one page on a profile of its own, and sends it trusted key
and mouse input through the engine's own automation protocol. Runs under
Debian's /usr/bin/python3.
"""

import functools
import http.server
import json
import os
import socketserver
import subprocess
import threading
import time


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Calls probe until it gives something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


def listening_port(pid):
    """The TCP port on which the process pid listens, or None: for a server that binds port 0,
    which the system fills, and does not say which it got. Read from the process's sockets in /proc."""
    sockets = set()
    try:
        for fd in os.listdir(f'/proc/{pid}/fd'):
            try:
                target = os.readlink(f'/proc/{pid}/fd/{fd}')
            except OSError:
                continue
            if target.startswith('socket:['):
                sockets.add(target[len('socket:['):-1])
    except OSError:
        return None
    for table in ('/proc/net/tcp', '/proc/net/tcp6'):
        with open(table) as f:
            next(f)
            for line in f:
                fields = line.split()
                # 0A: LISTEN
                if fields[3] == '0A' and fields[9] in sockets:
                    return int(fields[1].rsplit(':', 1)[1], 16)
    return None


# A page of the test's own, beside the site: the site's page in a frame of a given size, for an
# engine whose window cannot be made as narrow as a phone. Same origin, so the frame is scriptable.
FRAME_PATH = '_test/frame.html'
FRAME_PAGE = ('<!DOCTYPE html><html><head><meta charset="utf-8"><style>html, body {{ margin: 0; }} '
              'iframe {{ position: absolute; left: 0; top: 0; border: 0; width: {width}px; height: {height}px; }}'
              '</style></head><body><iframe src="/{page}"></iframe></body></html>')


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Each test starts from a fresh profile, but within it a reload must ask again.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    # Paths of the address that give a file from elsewhere ({'/floor.html': '/path/to/file'}).
    extra_files = {}

    def translate_path(self, path):
        return self.extra_files.get(path.partition('?')[0]) or super().translate_path(path)

    def do_GET(self):
        path, _, query = self.path.partition('?')
        if path != '/' + FRAME_PATH:
            return super().do_GET()
        args = dict(part.split('=', 1) for part in query.split('&') if '=' in part)
        body = FRAME_PAGE.format(width=int(args['width']), height=int(args['height']),
                                 page=args['page'].replace('"', '')).encode()
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class SiteServer:
    """The site's folder over HTTP on 127.0.0.1, on a free port, in a thread; `extra_files` maps
    further paths of the address to files elsewhere."""

    def __init__(self, folder, extra_files=None):
        handler = functools.partial(type('Handler', (_QuietHandler,), {'extra_files': dict(extra_files or {})}),
                                    directory=folder)
        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer(('127.0.0.1', 0), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return f'http://127.0.0.1:{self.port}/{path}'

    def frame_url(self, page, width, height):
        return self.url(f'{FRAME_PATH}?width={width}&height={height}&page={page}')

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


# Keys the scenarios name that produce no character.
SPECIAL_KEYS = ('Tab', 'Enter', 'Escape', 'Backspace', 'Delete', 'Home', 'End', 'ArrowLeft', 'ArrowUp',
                'ArrowRight', 'ArrowDown', ' ')
ALT, CTRL, META, SHIFT = 1, 2, 4, 8

# Watches the page for what WebDriver does not report: uncaught errors and rejections, refused
# content, console.error. Installed once per document; `take` hands over what it saw.
WATCH_SCRIPT = '''(() => {
  if (window.__quelmarProblems)
    return;
  const problems = window.__quelmarProblems = [];
  window.addEventListener('error', e => problems.push('exception: ' + (e.error && e.error.stack || e.message)), true);
  window.addEventListener('unhandledrejection', e => problems.push('unhandled rejection: ' + e.reason));
  document.addEventListener('securitypolicyviolation',
                            e => problems.push('refused by ' + e.violatedDirective + ': ' + e.blockedURI));
  const original = console.error;
  console.error = function (...args) {
    problems.push('console: ' + args.join(' '));
    return original.apply(this, args);
  };
})()'''


def end_process(process):
    """Ends a browser's process: asked first, killed when it has not gone within 10 s."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Browser:
    """The interface the scenarios drive. A driver implements the protocol's part: starting and
    closing its browser, evaluate, key, click_at, screenshot and navigation; what an engine
    cannot do the way a user would, it says in its own override."""

    engine = None
    # Whether accessible_nodes() gives the whole tree, with values and descriptions.
    full_accessibility_tree = False

    def __init__(self, lang='de-DE', scheme='light', width=900, height=700):
        self.lang = lang
        self.scheme = scheme
        self.width, self.height = width, height
        self.problems = []  # exceptions and console errors the page raised

    def close(self):
        raise NotImplementedError

    # NAVIGATION

    def open(self, url):
        raise NotImplementedError

    def reload(self):
        raise NotImplementedError

    def open_narrow(self, server, page, width, height):
        """Opens the page in a viewport of that size, as a phone would show it."""
        raise NotImplementedError

    def wait_ready(self, timeout=20.0):
        # The page marks itself once its controls stand and take input. A navigation that returns
        # while the old document still stands takes its mark away first (unmark_ready).
        self.wait_until('the page to be ready',
                        "document.documentElement !== null && document.documentElement.dataset.ready === 'true'",
                        timeout)

    def unmark_ready(self):
        """Takes the present document's ready mark away, so that only the next document's counts."""
        self.evaluate('document.documentElement && delete document.documentElement.dataset.ready')

    # SCRIPT

    def evaluate(self, expression, await_promise=False):
        raise NotImplementedError

    def wait_until(self, what, expression, timeout=10.0):
        return wait_for(what, lambda: self.evaluate(expression), timeout)

    def pump(self):
        """Takes the problems that arrived meanwhile."""

    # INPUT

    def key(self, key, modifiers=0):
        raise NotImplementedError

    def type(self, text):
        for ch in text:
            self.key(ch)

    def select_all(self):
        self.key('a', CTRL)

    def click_at(self, x, y):
        raise NotImplementedError

    def click(self, element_id, dx=None):
        left, top, width, height = self.rect(element_id)
        self.click_at(left + (width / 2 if dx is None else dx), top + height / 2)

    def insert_text(self, text):
        """Text that arrives without a key press, as from a phone's keyboard. WebDriver has no
        such input: its beforeinput is played from script, and unless the page cancels it the
        editor inserts the text, as the browser would."""
        self.evaluate(f"(() => {{ const text = {json.dumps(text)};"
                      " const event = new InputEvent('beforeinput', {inputType: 'insertText', data: text,"
                      " bubbles: true, cancelable: true});"
                      " if (document.activeElement.dispatchEvent(event))"
                      " document.execCommand('insertText', false, text); })()")

    def compose(self, text):
        """An input method's text, committed. WebDriver drives no input method: the events an input
        method sends around its text are played from script, the text inserted by the editor."""
        self.evaluate('(() => { const f = document.activeElement;'
                      " f.dispatchEvent(new CompositionEvent('compositionstart', {bubbles: true, data: ''}));"
                      f' document.execCommand("insertText", false, {json.dumps(text)});'
                      " f.dispatchEvent(new CompositionEvent('compositionend', "
                      f'{{bubbles: true, data: {json.dumps(text)}}})); }})()')

    def paste(self, text):
        """Puts text on the clipboard, then pastes it with Ctrl+V."""
        raise NotImplementedError

    def choose_file(self, element_id, path):
        """Gives the file input a file from the disk, as its file dialog would: the driver's own
        command, so that the page sees a real File and its change event."""
        raise NotImplementedError

    # SETTINGS

    def change_language(self, lang):
        """The browser's language changes while the page is open. WebDriver cannot change it as
        the settings do: navigator.language says the new one and the page is told as the
        browser would tell it."""
        self.evaluate(f"(() => {{ const lang = {json.dumps(lang)};"
                      " Object.defineProperty(Navigator.prototype, 'language', {get: () => lang, configurable: true});"
                      " Object.defineProperty(Navigator.prototype, 'languages',"
                      " {get: () => [lang], configurable: true});"
                      " window.dispatchEvent(new Event('languagechange')); })()")

    def set_scheme(self, scheme):
        """The system's light or dark scheme; the page is shown again under it."""
        raise NotImplementedError

    def start_again_with_scheme(self, scheme):
        """set_scheme for an engine that takes the scheme only when it starts (_start, after _stop):
        it starts again with the scheme, at the size it had, on the same page."""
        if scheme == self.scheme:
            return
        self.pump()
        self.scheme = scheme
        self._stop()
        self._start()
        self.restore_size()
        self.open(self.url)

    def restore_size(self):
        """Gives a browser started again the viewport that open_narrow gave it, where it has one."""

    # WHAT THE PAGE SHOWS

    def rect(self, element_id):
        return self.evaluate(f"(() => {{ const r = document.getElementById({element_id!r}).getBoundingClientRect();"
                             " return [r.left, r.top, r.width, r.height]; })()")

    def value(self, element_id):
        return self.evaluate(f'document.getElementById({element_id!r}).value')

    def text(self, element_id):
        return self.evaluate(f'document.getElementById({element_id!r}).textContent')

    def focused(self):
        return self.evaluate('document.activeElement ? document.activeElement.id : null')

    def screenshot(self, path):
        raise NotImplementedError

    def installability_errors(self):
        """Why the page could not be installed as an app, or None where the engine does not say."""
        return None

    def accessible_nodes(self, name=None, role=None):
        """The accessible nodes with that name and role, each {'role', 'name', 'value', 'description'}
        as far as the engine tells them."""
        raise NotImplementedError
