"""WebKitGTK's MiniBrowser (WebKit, Safari's engine) under Xvfb, driven
through Debian's WebKitWebDriver: W3C WebDriver over HTTP, spoken here with
urllib.

Keys and the mouse go through WebDriver's actions: trusted events. WebDriver
does not reach the console, so the page is watched by listeners of its own
(browser.WATCH_SCRIPT), and MiniBrowser writes the console to its standard
output, which is read as well. The language comes from the environment, the
dark scheme from MiniBrowser's --dark-mode. MiniBrowser's viewport does not
go below 447 px: a narrower one is a frame of the page's own origin.
"""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import urllib.error
import urllib.request

from browser import Browser, CTRL, Failure, WATCH_SCRIPT, end_process, listening_port, wait_for
from browser_firefox import click_actions, key_actions

MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
# What of MiniBrowser's console output is a problem: errors, whatever their source
# ("CONSOLE SECURITY ERROR …", "URL:1:14: CONSOLE ERROR …").
CONSOLE_ERROR = re.compile(r'CONSOLE (\w+ )?ERROR ')


class Xvfb:
    """A display of its own, numbered by the server."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-nolisten', 'tcp',
                                         '-screen', '0', '1280x1024x24'],
                                        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.process.kill()
            raise Failure('Xvfb did not start')
        self.display = ':' + number

    def stop(self):
        self.process.terminate()
        self.process.wait()


class WebKit(Browser):
    """One MiniBrowser with one page, on its own display and in an ephemeral session."""

    engine = 'webkit'

    def __init__(self, lang='de-DE', scheme='light', width=900, height=700):
        super().__init__(lang, scheme, width, height)
        self.url = None
        self.narrow = None
        self.session = None
        self.accessible = None  # each element's role and name, until the page may have changed
        self.xvfb = Xvfb()
        self._start()

    def _start(self):
        self.home = tempfile.mkdtemp(prefix='quelmar-webkit-')
        self.console = os.path.join(self.home, 'console.txt')
        self.console_seen = 0
        locale = self.lang.replace('-', '_')
        env = dict(os.environ, DISPLAY=self.xvfb.display, HOME=self.home, LANG=f'{locale}.UTF-8',
                   LANGUAGE=locale, XDG_CONFIG_HOME=os.path.join(self.home, 'config'),
                   XDG_CACHE_HOME=os.path.join(self.home, 'cache'), XDG_DATA_HOME=os.path.join(self.home, 'data'))
        env.pop('WAYLAND_DISPLAY', None)
        with open(self.console, 'w') as out:
            # Line-buffered, so that MiniBrowser's console is there to read while it runs. Port 0:
            # the system gives a free one, which the driver does not print.
            self.process = subprocess.Popen(['stdbuf', '-oL', 'WebKitWebDriver', '--port=0'], env=env,
                                            stdout=out, stderr=subprocess.STDOUT)
        try:
            self.port = wait_for('WebKitWebDriver to listen', lambda: listening_port(self.process.pid), timeout=30)
            args = ['--automation', '--enable-write-console-messages-to-stdout=true']
            if self.scheme == 'dark':
                args.append('--dark-mode')
            capabilities = {'browserName': 'MiniBrowser',
                            'webkitgtk:browserOptions': {'binary': MINIBROWSER, 'args': args}}
            started = wait_for('WebKitWebDriver', self._new_session(capabilities), timeout=30, interval=0.2)
            self.session = started['sessionId']
            self.send('POST', 'window/rect', {'width': self.width, 'height': self.height})
        except Exception:
            self._stop()
            raise

    def _new_session(self, capabilities):
        def attempt():
            try:
                return self._request('POST', '/session', {'capabilities': {'alwaysMatch': capabilities}})
            except urllib.error.URLError as error:
                if isinstance(error, urllib.error.HTTPError):
                    raise
                return None
        return attempt

    def _stop(self):
        if self.session:
            try:
                self._request('DELETE', f'/session/{self.session}')
            except Exception:
                pass
            self.session = None
        end_process(self.process)
        shutil.rmtree(self.home, ignore_errors=True)

    def close(self):
        try:
            self._stop()
        finally:
            self.xvfb.stop()

    # PROTOCOL

    def _request(self, method, path, body=None):
        data = json.dumps(body if body is not None else {}).encode() if method == 'POST' else None
        request = urllib.request.Request(f'http://127.0.0.1:{self.port}{path}', data=data, method=method,
                                         headers={'Content-Type': 'application/json'})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.load(response)['value']
        except urllib.error.HTTPError as error:
            try:
                value = json.load(error)['value']
                message = f"{value.get('error')}: {value.get('message')}"
            except Exception:
                message = str(error)
            raise Failure(f'{method} {path}: {message}') from None

    def send(self, method, command, body=None):
        return self._request(method, f'/session/{self.session}/{command}', body)

    def _read_console(self):
        with open(self.console, errors='replace') as f:
            f.seek(self.console_seen)
            lines = f.read()
            self.console_seen = f.tell()
        self.problems += ['console: ' + line for line in lines.splitlines() if CONSOLE_ERROR.search(line)]

    def pump(self):
        self._read_console()
        self.problems += self.evaluate('window.__quelmarProblems ? window.__quelmarProblems.splice(0) : []') or []

    def evaluate(self, expression, await_promise=False):
        self.accessible = None
        # WebDriver awaits a promise the script returns.
        return self.send('POST', 'execute/sync', {'script': f'return ({expression});', 'args': []})

    def _watch(self):
        self.evaluate(WATCH_SCRIPT)

    # NAVIGATION

    def _enter_frame(self):
        if self.narrow:
            self.send('POST', 'frame', {'id': None})
            self.send('POST', 'frame', {'id': 0})

    def open(self, url):
        self.url = url
        self.send('POST', 'url', {'url': url})
        self._enter_frame()
        self._watch()
        self.wait_ready()

    def reload(self):
        self.pump()
        self.send('POST', 'refresh')
        self._enter_frame()
        self._watch()
        self.wait_ready()

    def open_narrow(self, server, page, width, height):
        self.narrow = (width, height)
        self.open(server.frame_url(page, width, height))

    # INPUT

    def _actions(self, source):
        self.accessible = None
        self.send('POST', 'actions', {'actions': [source]})

    def key(self, key, modifiers=0):
        self._actions({'type': 'key', 'id': 'keyboard', 'actions': key_actions(key, modifiers)})

    def click_at(self, x, y):
        # The frame, where there is one, stands at the viewport's corner: its coordinates are the viewport's.
        self._actions({'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
                       'actions': click_actions(x, y)})

    def paste(self, text):
        # The page's script may not write the clipboard here; xclip puts the text on the display's
        # clipboard, as another program would, and serves it until the display ends.
        subprocess.run(['xclip', '-selection', 'clipboard', '-in'], input=text.encode(), check=True,
                       env=dict(os.environ, DISPLAY=self.xvfb.display))
        self.key('v', CTRL)

    def choose_file(self, element_id, path):
        # Element Send Keys with the file's path: WebDriver's way to a file input, hidden ones included.
        element = self.send('POST', 'element', {'using': 'css selector', 'value': f'#{element_id}'})
        self.accessible = None
        self.send('POST', f'element/{next(iter(element.values()))}/value', {'text': path})

    # SETTINGS

    def set_scheme(self, scheme):
        # MiniBrowser takes the scheme at start (--dark-mode); a narrow page is a frame of the
        # address, which open() gives again.
        self.start_again_with_scheme(scheme)

    # WHAT THE PAGE SHOWS

    def screenshot(self, path):
        # WebKit takes the last frame it painted: let it paint the present one first.
        self.evaluate('new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))')
        data = self.send('GET', 'screenshot')
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def accessible_nodes(self, name=None, role=None):
        if self.accessible is None:
            # WebDriver tells each element's role and name, one request each; an element outside the
            # accessibility tree (not rendered) answers with an error.
            self.accessible = []
            for element in self.send('POST', 'elements', {'using': 'css selector', 'value': '[id]'}):
                reference = next(iter(element.values()))
                try:
                    self.accessible.append({'role': self.send('GET', f'element/{reference}/computedrole'),
                                            'name': self.send('GET', f'element/{reference}/computedlabel'),
                                            'value': None, 'description': None})
                except Failure:
                    pass
        return [node for node in self.accessible
                if (name is None or node['name'] == name) and (role is None or node['role'] == role)]
