"""Headless Chromium driven through the DevTools protocol, and the local
server that gives it the site.

Key and mouse input goes through Input.dispatchKeyEvent and
Input.dispatchMouseEvent: trusted events, handled by the page as a user's.
Runs under Debian's /usr/bin/python3, whose python3-websocket it needs.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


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


class SiteServer:
    """The site's folder over HTTP on 127.0.0.1, on a free port, in a thread."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer(('127.0.0.1', 0), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return f'http://127.0.0.1:{self.port}/{path}'

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


# Keys that produce no character: DOM key, code, Windows key code.
SPECIAL_KEYS = {
    'Tab': ('Tab', 'Tab', 9), 'Enter': ('Enter', 'Enter', 13), 'Escape': ('Escape', 'Escape', 27),
    'Backspace': ('Backspace', 'Backspace', 8), 'Delete': ('Delete', 'Delete', 46),
    'Home': ('Home', 'Home', 36), 'End': ('End', 'End', 35),
    'ArrowLeft': ('ArrowLeft', 'ArrowLeft', 37), 'ArrowUp': ('ArrowUp', 'ArrowUp', 38),
    'ArrowRight': ('ArrowRight', 'ArrowRight', 39), 'ArrowDown': ('ArrowDown', 'ArrowDown', 40),
    ' ': (' ', 'Space', 32),
}
# Text a special key types into a focused element (Enter presses a focused button).
SPECIAL_TEXT = {'Enter': '\r', ' ': ' '}
ALT, CTRL, META, SHIFT = 1, 2, 4, 8


def _char_code(ch):
    if ch.isdigit():
        return f'Digit{ch}', ord(ch)
    if ch.isalpha() and ch.isascii():
        return f'Key{ch.upper()}', ord(ch.upper())
    return {'.': ('Period', 190), ',': ('Comma', 188), '-': ('Minus', 189), '+': ('Equal', 187),
            ' ': ('Space', 32)}.get(ch, ('', 0))


class Browser:
    """One Chromium with one page, on a profile of its own that goes with it."""

    def __init__(self, lang='de-DE', width=900, height=700):
        self.profile = tempfile.mkdtemp(prefix='quelmar-chromium-')
        self.lang = lang
        args = ['chromium', '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-extensions', '--mute-audio', f'--lang={lang}',
                f'--user-data-dir={self.profile}', '--remote-debugging-port=0',
                '--remote-allow-origins=*', f'--window-size={width},{height}', 'about:blank']
        env = dict(os.environ, LANGUAGE=lang.replace('-', '_'))
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        self.next_id = 0
        self.events = []
        self.problems = []  # exceptions and console errors the page raised
        try:
            port = wait_for('the DevTools port', self._devtools_port, timeout=30)
            page = wait_for('a page target', lambda: self._page_target(port), timeout=30)
            self.ws = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=60, suppress_origin=True)
            for domain in ('Page', 'Runtime', 'Log', 'Accessibility'):
                self.send(f'{domain}.enable')
            self.send('Emulation.setFocusEmulationEnabled', enabled=True)
            self.send('Network.setUserAgentOverride', userAgent=self.evaluate('navigator.userAgent'),
                      acceptLanguage=lang)
        except Exception:
            self.close()
            raise

    def _devtools_port(self):
        try:
            with open(os.path.join(self.profile, 'DevToolsActivePort')) as f:
                return int(f.readline())
        except (OSError, ValueError):
            return None

    def _page_target(self, port):
        try:
            with urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list', timeout=5) as r:
                targets = json.load(r)
        except OSError:
            return None
        pages = [t for t in targets if t.get('type') == 'page']
        return pages[0] if pages else None

    def close(self):
        if getattr(self, 'ws', None):
            try:
                self.ws.close()
            except Exception:
                pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    # PROTOCOL

    def _note(self, message):
        method = message.get('method')
        params = message.get('params', {})
        if method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            self.problems.append('exception: ' + details.get('exception', {}).get('description', details['text']))
        elif method == 'Runtime.consoleAPICalled' and params.get('type') in ('error', 'assert'):
            self.problems.append('console: ' + ' '.join(str(a.get('value', a.get('description')))
                                                        for a in params.get('args', [])))
        elif method == 'Log.entryAdded' and params['entry']['level'] == 'error':
            entry = params['entry']
            self.problems.append(f"log ({entry.get('source')}): {entry['text']} {entry.get('url', '')}")
        self.events.append(message)

    def send(self, method, **params):
        self.next_id += 1
        request_id = self.next_id
        self.ws.send(json.dumps({'id': request_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == request_id:
                if 'error' in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get('result', {})
            self._note(message)

    def pump(self):
        """Takes the events that arrived meanwhile."""
        self.ws.settimeout(0.05)
        try:
            while True:
                self._note(json.loads(self.ws.recv()))
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.ws.settimeout(60)

    def evaluate(self, expression, await_promise=False):
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=await_promise, userGesture=True)
        if 'exceptionDetails' in result:
            raise Failure(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait_until(self, what, expression, timeout=10.0):
        return wait_for(what, lambda: self.evaluate(expression), timeout)

    # NAVIGATION

    def open(self, url):
        self.send('Page.navigate', url=url)
        self.wait_ready()

    def reload(self):
        self.send('Page.reload', ignoreCache=False)
        self.wait_ready()

    def wait_ready(self, timeout=20.0):
        # The page marks itself once its controls stand and take input.
        time.sleep(0.1)
        self.wait_until('the page to be ready',
                        "document.documentElement !== null && document.documentElement.dataset.ready === 'true'", timeout)

    # INPUT

    def key(self, key, modifiers=0, commands=None):
        if key in SPECIAL_KEYS:
            dom_key, code, vk = SPECIAL_KEYS[key]
            text = SPECIAL_TEXT.get(key, '') if not modifiers & (CTRL | ALT | META) else ''
        else:
            dom_key, (code, vk) = key, _char_code(key)
            text = key if not modifiers & (CTRL | ALT | META) else ''
        down = dict(type='keyDown' if text else 'rawKeyDown', key=dom_key, code=code,
                    windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=modifiers)
        if text:
            down.update(text=text, unmodifiedText=text)
        if commands:
            down['commands'] = commands
        self.send('Input.dispatchKeyEvent', **down)
        self.send('Input.dispatchKeyEvent', type='keyUp', key=dom_key, code=code, windowsVirtualKeyCode=vk,
                  nativeVirtualKeyCode=vk, modifiers=modifiers)

    def type(self, text):
        for ch in text:
            self.key(ch)

    def select_all(self):
        self.key('a', CTRL, commands=['selectAll'])

    def rect(self, element_id):
        return self.evaluate(f"(() => {{ const r = document.getElementById({element_id!r}).getBoundingClientRect();"
                             " return [r.left, r.top, r.width, r.height]; })()")

    def click(self, element_id, dx=None):
        left, top, width, height = self.rect(element_id)
        x = left + (width / 2 if dx is None else dx)
        y = top + height / 2
        self.click_at(x, y)

    def click_at(self, x, y):
        self.send('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        self.send('Input.dispatchMouseEvent', type='mousePressed', x=x, y=y, button='left', clickCount=1)
        self.send('Input.dispatchMouseEvent', type='mouseReleased', x=x, y=y, button='left', clickCount=1)

    # WHAT THE PAGE SHOWS

    def value(self, element_id):
        return self.evaluate(f'document.getElementById({element_id!r}).value')

    def text(self, element_id):
        return self.evaluate(f'document.getElementById({element_id!r}).textContent')

    def focused(self):
        return self.evaluate('document.activeElement ? document.activeElement.id : null')

    def screenshot(self, path):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))
