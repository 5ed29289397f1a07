"""Headless Chromium driven through the DevTools protocol.

Key and mouse input goes through Input.dispatchKeyEvent and
Input.dispatchMouseEvent: trusted events, handled by the page as a user's.
Needs python3-websocket (websocket_driver.py).
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import urllib.request

from browser import ALT, CTRL, Failure, META, end_process, wait_for
from websocket_driver import WebSocketDriver

# Keys that produce no character: DOM key, code, Windows key code.
KEY_CODES = {
    'Tab': ('Tab', 'Tab', 9), 'Enter': ('Enter', 'Enter', 13), 'Escape': ('Escape', 'Escape', 27),
    'Backspace': ('Backspace', 'Backspace', 8), 'Delete': ('Delete', 'Delete', 46),
    'Home': ('Home', 'Home', 36), 'End': ('End', 'End', 35),
    'ArrowLeft': ('ArrowLeft', 'ArrowLeft', 37), 'ArrowUp': ('ArrowUp', 'ArrowUp', 38),
    'ArrowRight': ('ArrowRight', 'ArrowRight', 39), 'ArrowDown': ('ArrowDown', 'ArrowDown', 40),
    ' ': (' ', 'Space', 32),
}
# Text a special key types into a focused element (Enter presses a focused button).
SPECIAL_TEXT = {'Enter': '\r', ' ': ' '}


def _char_code(ch):
    if ch.isdigit():
        return f'Digit{ch}', ord(ch)
    if ch.isalpha() and ch.isascii():
        return f'Key{ch.upper()}', ord(ch.upper())
    return {'.': ('Period', 190), ',': ('Comma', 188), '-': ('Minus', 189), '+': ('Equal', 187),
            ' ': ('Space', 32)}.get(ch, ('', 0))


class Chromium(WebSocketDriver):
    """One Chromium with one page, on a profile of its own that goes with it."""

    engine = 'chromium'
    full_accessibility_tree = True

    def __init__(self, lang='de-DE', scheme='light', width=900, height=700):
        super().__init__(lang, scheme, width, height)
        self.profile = tempfile.mkdtemp(prefix='quelmar-chromium-')
        args = ['chromium', '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-extensions', '--mute-audio', f'--lang={lang}',
                f'--user-data-dir={self.profile}', '--remote-debugging-port=0',
                '--remote-allow-origins=*', f'--window-size={width},{height}', 'about:blank']
        env = dict(os.environ, LANGUAGE=lang.replace('-', '_'))
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            port = wait_for('the DevTools port', self._devtools_port, timeout=30)
            page = wait_for('a page target', lambda: self._page_target(port), timeout=30)
            self.connect(page['webSocketDebuggerUrl'])
            for domain in ('Page', 'Runtime', 'Log', 'Accessibility'):
                self.send(f'{domain}.enable')
            self.send('Emulation.setFocusEmulationEnabled', enabled=True)
            self.send('Network.setUserAgentOverride', userAgent=self.evaluate('navigator.userAgent'),
                      acceptLanguage=lang)
            if scheme != 'light':
                self.set_scheme(scheme)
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
        self.disconnect()
        end_process(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)

    # PROTOCOL

    def _error(self, answer):
        return answer.get('error')

    def _note(self, event):
        method = event.get('method')
        params = event.get('params', {})
        if method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            self.problems.append('exception: ' + details.get('exception', {}).get('description', details['text']))
        elif method == 'Runtime.consoleAPICalled' and params.get('type') in ('error', 'assert'):
            self.problems.append('console: ' + ' '.join(str(a.get('value', a.get('description')))
                                                        for a in params.get('args', [])))
        elif method == 'Log.entryAdded' and params['entry']['level'] == 'error':
            entry = params['entry']
            self.problems.append(f"log ({entry.get('source')}): {entry['text']} {entry.get('url', '')}")

    def evaluate(self, expression, await_promise=False):
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=await_promise, userGesture=True)
        if 'exceptionDetails' in result:
            raise Failure(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    # NAVIGATION

    # Page.navigate returns once the new document is committed, Page.reload at once: the old
    # document may still stand.
    def open(self, url):
        self.unmark_ready()
        self.send('Page.navigate', url=url)
        self.wait_ready()

    def reload(self):
        self.unmark_ready()
        self.send('Page.reload', ignoreCache=False)
        self.wait_ready()

    def open_narrow(self, server, page, width, height):
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=2, mobile=True)
        self.open(server.url(page))

    # INPUT

    def key(self, key, modifiers=0, commands=None):
        if key in KEY_CODES:
            dom_key, code, vk = KEY_CODES[key]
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

    def select_all(self):
        self.key('a', CTRL, commands=['selectAll'])

    def click_at(self, x, y):
        self.send('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        self.send('Input.dispatchMouseEvent', type='mousePressed', x=x, y=y, button='left', clickCount=1)
        self.send('Input.dispatchMouseEvent', type='mouseReleased', x=x, y=y, button='left', clickCount=1)

    def insert_text(self, text):
        self.send('Input.insertText', text=text)

    def compose(self, text):
        self.send('Input.imeSetComposition', text=text, selectionStart=len(text), selectionEnd=len(text))
        self.send('Input.insertText', text=text)

    def paste(self, text):
        self.send('Browser.grantPermissions', permissions=['clipboardReadWrite', 'clipboardSanitizedWrite'])
        self.evaluate(f"navigator.clipboard.writeText({json.dumps(text)})", await_promise=True)
        self.key('v', CTRL, commands=['paste'])

    def choose_file(self, element_id, path):
        element = self.send('Runtime.evaluate', expression=f'document.getElementById({element_id!r})')['result']
        self.send('DOM.setFileInputFiles', files=[path], objectId=element['objectId'])

    # SETTINGS

    def change_language(self, lang):
        # DevTools cannot change the language the way the settings do: the page is told as the
        # browser would tell it.
        self.send('Network.setUserAgentOverride', userAgent=self.evaluate('navigator.userAgent'), acceptLanguage=lang)
        self.send('Emulation.setLocaleOverride', locale=lang)
        self.evaluate("window.dispatchEvent(new Event('languagechange'))")

    def set_scheme(self, scheme):
        self.scheme = scheme
        self.send('Emulation.setEmulatedMedia', features=[{'name': 'prefers-color-scheme', 'value': scheme}])

    # WHAT THE PAGE SHOWS

    def screenshot(self, path):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def installability_errors(self):
        return self.send('Page.getInstallabilityErrors')['installabilityErrors']

    def accessible_nodes(self, name=None, role=None):
        nodes = []
        for node in self.send('Accessibility.getFullAXTree')['nodes']:
            if node.get('ignored'):
                continue
            seen = {field: (node.get(field) or {}).get('value') for field in ('role', 'name', 'value', 'description')}
            if (name is None or seen['name'] == name) and (role is None or seen['role'] == role):
                nodes.append(seen)
        return nodes
