"""What the drivers share whose browser speaks JSON over a websocket (browser_chromium.py: the
DevTools protocol; browser_firefox.py: WebDriver BiDi): a command with an id and its answer,
with the browser's events in between. Needs python3-websocket.
"""

import json

import websocket

from browser import Browser, Failure


class WebSocketDriver(Browser):
    """A subclass connects (connect), says which answer is an error (_error) and what of an event
    is a problem of the page (_note)."""

    def __init__(self, lang='de-DE', scheme='light', width=900, height=700):
        super().__init__(lang, scheme, width, height)
        self.ws = None
        self.next_id = 0

    def connect(self, address):
        # Firefox refuses a connection that brings an Origin header; Chromium needs none.
        self.ws = websocket.create_connection(address, timeout=60, suppress_origin=True)

    def disconnect(self):
        if self.ws:
            try:
                self.ws.close()
            except Exception:
                pass
            self.ws = None

    def _error(self, answer):
        """What went wrong, if the answer says so."""
        raise NotImplementedError

    def _note(self, event):
        """Notes in self.problems what of an event is a problem of the page."""
        raise NotImplementedError

    def send(self, method, **params):
        """Sends a command and gives its result once its answer comes, noting the events before it."""
        self.next_id += 1
        request_id = self.next_id
        self.ws.send(json.dumps({'id': request_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == request_id:
                error = self._error(message)
                if error:
                    raise Failure(f'{method}: {error}')
                return message.get('result', {})
            self._note(message)

    def pump(self):
        """Notes every event that has arrived, without waiting for more."""
        self.ws.settimeout(0.05)
        try:
            while True:
                self._note(json.loads(self.ws.recv()))
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.ws.settimeout(60)
