"""Firefox ESR (Debian's), headless, driven through WebDriver BiDi, which
Firefox speaks itself: no geckodriver.

Keys and the mouse go through input.performActions: trusted events, handled
by the page as a user's. The console comes from log.entryAdded. Language and
scheme are the profile's preferences. Needs python3-websocket (websocket_driver.py).
"""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading

from browser import ALT, CTRL, Failure, META, SHIFT, WATCH_SCRIPT, end_process
from websocket_driver import WebSocketDriver

# WebDriver's codes for the keys that produce no character.
KEY_CODES = {'Tab': '\uE004', 'Enter': '\uE006', 'Escape': '\uE00C', 'Backspace': '\uE003', 'Delete': '\uE017',
             'Home': '\uE011', 'End': '\uE010', 'ArrowLeft': '\uE012', 'ArrowUp': '\uE013',
             'ArrowRight': '\uE014', 'ArrowDown': '\uE015', ' ': ' '}
MODIFIER_CODES = ((SHIFT, '\uE008'), (CTRL, '\uE009'), (ALT, '\uE00A'), (META, '\uE03D'))


def key_actions(key, modifiers):
    """WebDriver's key actions for one key pressed with modifiers held."""
    held = [code for flag, code in MODIFIER_CODES if modifiers & flag]
    value = KEY_CODES.get(key, key)
    return ([{'type': 'keyDown', 'value': code} for code in held] +
            [{'type': 'keyDown', 'value': value}, {'type': 'keyUp', 'value': value}] +
            [{'type': 'keyUp', 'value': code} for code in reversed(held)])


def click_actions(x, y):
    return [{'type': 'pointerMove', 'x': round(x), 'y': round(y), 'origin': 'viewport', 'duration': 0},
            {'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}]


def _plain(remote):
    """A BiDi remote value as a Python value."""
    kind = remote.get('type')
    value = remote.get('value')
    if kind in ('undefined', 'null'):
        return None
    if kind == 'number' and isinstance(value, str):
        return float(value.replace('Infinity', 'inf'))
    if kind in ('array', 'set'):
        return [_plain(item) for item in value or []]
    if kind in ('object', 'map'):
        return {key if isinstance(key, str) else _plain(key): _plain(item) for key, item in value or []}
    if kind in ('string', 'number', 'boolean', 'bigint'):
        return value
    return kind


class Firefox(WebSocketDriver):
    """One headless Firefox with one page, on a fresh profile that goes with it."""

    engine = 'firefox'

    def __init__(self, lang='de-DE', scheme='light', width=900, height=700):
        super().__init__(lang, scheme, width, height)
        self.narrow = None
        self.url = None
        self._start()

    def _start(self):
        self.profile = tempfile.mkdtemp(prefix='quelmar-firefox-')
        dark = self.scheme == 'dark'
        prefs = {'intl.accept_languages': self.lang, 'intl.locale.requested': self.lang,
                 'ui.systemUsesDarkTheme': int(dark),
                 # 0 dark, 1 light: the scheme pages see.
                 'layout.css.prefers-color-scheme.content-override': 0 if dark else 1}
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            f.writelines(f'user_pref({json.dumps(k)}, {json.dumps(v)});\n' for k, v in prefs.items())
        self.process = subprocess.Popen(
            ['firefox-esr', '--headless', '--no-remote', '--profile', self.profile, '--remote-debugging-port=0',
             f'--window-size={self.width},{self.height}'],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors='replace')
        try:
            address = None
            for line in self.process.stderr:
                match = re.search(r'WebDriver BiDi listening on (ws://\S+)', line)
                if match:
                    address = match.group(1)
                    break
            if not address:
                raise Failure('Firefox ended before it spoke WebDriver BiDi')
            # The rest of Firefox's own output is read and dropped, so that it never blocks.
            threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
            self.connect(address + '/session')
            self.send('session.new', capabilities={})
            self.send('session.subscribe', events=['log.entryAdded'])
            # The first tab of a headless Firefox never has the focus (a field entered by Tab would keep
            # its caret, Return would press no button); a tab opened in the foreground has it.
            first = self.send('browsingContext.getTree')['contexts'][0]['context']
            self.context = self.send('browsingContext.create', type='tab', background=False)['context']
            self.send('browsingContext.close', context=first)
            self.send('script.addPreloadScript', functionDeclaration=f'() => {WATCH_SCRIPT}')
        except Exception:
            self._stop()
            raise

    def _stop(self):
        self.disconnect()
        end_process(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)

    def close(self):
        self._stop()

    # PROTOCOL

    def _error(self, answer):
        return f"{answer.get('error')}: {answer.get('message')}" if answer.get('type') == 'error' else None

    def _note(self, event):
        if event.get('method') == 'log.entryAdded':
            entry = event['params']
            if entry.get('level') == 'error':
                self.problems.append(f"log ({entry.get('type')}): {entry.get('text')}")

    def pump(self):
        super().pump()
        # What only the page's own listeners see (a refused load, say).
        self.problems += self.evaluate('window.__quelmarProblems ? window.__quelmarProblems.splice(0) : []') or []

    def evaluate(self, expression, await_promise=False):
        result = self.send('script.evaluate', expression=expression, target={'context': self.context},
                           awaitPromise=await_promise, userActivation=True,
                           serializationOptions={'maxObjectDepth': 8})
        if result.get('type') == 'exception':
            details = result['exceptionDetails']
            raise Failure(f"{expression}: {details.get('text')}")
        return _plain(result['result'])

    # NAVIGATION

    def open(self, url):
        self.url = url
        self.send('browsingContext.navigate', context=self.context, url=url, wait='complete')
        self.wait_ready()

    def reload(self):
        self.send('browsingContext.reload', context=self.context, wait='complete')
        self.wait_ready()

    def open_narrow(self, server, page, width, height):
        self.narrow = (width, height)
        self.send('browsingContext.setViewport', context=self.context, viewport={'width': width, 'height': height},
                  devicePixelRatio=2)
        self.open(server.url(page))

    # INPUT

    def key(self, key, modifiers=0):
        self.send('input.performActions', context=self.context,
                  actions=[{'type': 'key', 'id': 'keyboard', 'actions': key_actions(key, modifiers)}])

    def click_at(self, x, y):
        self.send('input.performActions', context=self.context,
                  actions=[{'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
                            'actions': click_actions(x, y)}])

    def paste(self, text):
        # The evaluation counts as a user's gesture, which the clipboard asks for.
        self.evaluate(f'navigator.clipboard.writeText({json.dumps(text)})', await_promise=True)
        self.key('v', CTRL)

    def choose_file(self, element_id, path):
        element = self.send('script.evaluate', expression=f'document.getElementById({element_id!r})',
                            target={'context': self.context}, awaitPromise=False)['result']
        self.send('input.setFiles', context=self.context, element={'sharedId': element['sharedId']}, files=[path])

    # SETTINGS

    def change_language(self, lang):
        self.send('emulation.setLocaleOverride', locale=lang, contexts=[self.context])
        self.evaluate("window.dispatchEvent(new Event('languagechange'))")

    def set_scheme(self, scheme):
        # The scheme is a preference read at start.
        self.start_again_with_scheme(scheme)

    def restore_size(self):
        if self.narrow:
            self.send('browsingContext.setViewport', context=self.context,
                      viewport={'width': self.narrow[0], 'height': self.narrow[1]}, devicePixelRatio=2)

    # WHAT THE PAGE SHOWS

    def screenshot(self, path):
        data = self.send('browsingContext.captureScreenshot', context=self.context)['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def accessible_nodes(self, name=None, role=None):
        wanted = {key: value for key, value in (('name', name), ('role', role)) if value is not None}
        nodes = self.send('browsingContext.locateNodes', context=self.context,
                          locator={'type': 'accessibility', 'value': wanted})['nodes']
        return [{'role': role, 'name': name, 'value': None, 'description': None} for _ in nodes]
