"""The page's scenarios, each a function of the browser (any engine's driver, see
browser.py), the server and a function naming a screenshot. SCENARIOS lists
them with the browser language each starts in, and for a scenario that needs
one engine's own protocol, the engines it runs in."""

import gettext
import html
import json
import math
import os
import re
import subprocess
import tempfile
import time
import urllib.request

from browser import CTRL, SHIFT, Failure, wait_for

PAGE = 'quelmar.html'
DEFAULTS = {'MaskEdit1': '984,3', 'MaskEdit2': '919,1', 'MaskEdit3': '3,3',
            'Edit1': '22,4626924712059', 'Edit2': '1,16392094021808', 'CLabel': 'pF', 'LLabel': 'mH'}


def check(condition, message):
    if not condition:
        raise Failure(message)


def expect(b, element_id, expected):
    actual = b.text(element_id) if element_id in ('CLabel', 'LLabel') else b.value(element_id)
    check(actual == expected, f'{element_id} shows {actual!r}, expected {expected!r}')


def expect_all(b, texts):
    for element_id, expected in texts.items():
        expect(b, element_id, expected)


def replace_text(b, field, text):
    b.click(field)
    b.select_all()
    b.type(text)


def checked_units(b):
    return b.evaluate("[...document.querySelectorAll('input[type=radio]')].filter(r => r.checked).map(r => r.id)")


def warning_shown(b):
    return b.evaluate("!document.getElementById('Label6').hidden")


def dialog(b):
    """The failure box's caption and text, or None while it is closed."""
    return b.evaluate("document.getElementById('FailureBox').open ? [document.getElementById('FailureCaption')"
                      ".textContent, document.getElementById('FailureText').textContent] : null")


def expect_failure(b, text, shots, name):
    shown = wait_for('the failure box', lambda: dialog(b), timeout=10)
    b.screenshot(shots(name))
    check(shown == ['quelmar', text], f'failure box shows {shown!r}, expected caption quelmar and {text!r}')


# SCENARIOS: each takes the browser, the server and a function naming a screenshot.

def calculate_by_mouse(b, server, shots):
    # The window at start: the description's texts, units and focus.
    expect_all(b, DEFAULTS)
    check(checked_units(b) == ['RB2', 'RB5', 'RB7'], f'checked at start: {checked_units(b)}')
    check(not warning_shown(b), 'the warning shows at start')
    check(b.focused() == 'MaskEdit1', f'focus at start is on {b.focused()}')
    selection = b.evaluate("[document.activeElement.selectionStart, document.activeElement.selectionEnd]")
    check(selection == [0, 5], f'MaskEdit1 selection at start is {selection}')
    b.screenshot(shots('start'))
    # Each file comes once: a preload that the engine does not hand to the page's own request would
    # come twice (WebKit does not hand one to fetch()).
    twice = b.evaluate("(() => { const seen = {}; for (const e of performance.getEntriesByType('resource'))"
                       " (seen[e.name] = seen[e.name] || []).push(e.initiatorType);"
                       " return Object.keys(seen).filter(n => seen[n].length > 1 && seen[n].includes('link'))"
                       ".map(n => n + ' by ' + seen[n]); })()")
    check(not twice, f'fetched twice: {twice}')
    replace_text(b, 'MaskEdit3', '330')
    b.click('Button1')
    expect_all(b, {'Edit1': '2,24626924712059', 'CLabel': 'nF', 'Edit2': '11,6392094021808', 'LLabel': 'uH'})
    b.screenshot(shots('330pF'))


def calculate_by_keyboard(b, server, shots):
    replace_text(b, 'MaskEdit1', '2')
    b.key('Tab')
    b.type('1')
    b.key('Tab')
    b.type('1')
    # Enter in a field starts nothing.
    b.key('Enter')
    expect_all(b, {'MaskEdit1': '2', 'MaskEdit2': '1', 'MaskEdit3': '1', 'Edit1': DEFAULTS['Edit1']})
    for _ in range(6):
        b.key('Tab')
    check(b.focused() == 'Button1', f'six Tabs from MaskEdit3 reach {b.focused()}')
    b.key('Enter')
    expect_all(b, {'Edit1': '333,333333333333', 'CLabel': 'fF', 'Edit2': '18,9977219329383', 'LLabel': 'kH'})
    # A unit by arrow key, then Space on the button.
    b.key('Tab', SHIFT)
    check(b.focused() == 'RB7', f'Shift+Tab from Button1 reaches {b.focused()}')
    b.key('ArrowRight')
    b.key('Tab')
    b.key(' ')
    expect_all(b, {'Edit1': '333,333333333333', 'CLabel': 'pF', 'Edit2': '18,9977219329383', 'LLabel': 'H'})
    check(b.focused() == 'Button1', f'focus after Calculate is on {b.focused()}')
    b.screenshot(shots('nF'))


def units(b, server, shots):
    # By mouse: Cx 3,3 nF.
    b.click('RB8')
    check(checked_units(b) == ['RB2', 'RB5', 'RB8'], f'after a click on nF: {checked_units(b)}')
    expect_all(b, {'MaskEdit3': '3,3', 'Edit1': DEFAULTS['Edit1'], 'CLabel': 'pF'})
    b.click('Button1')
    expect_all(b, {'Edit1': '22,4626924712059', 'CLabel': 'nF', 'Edit2': '1,16392094021808', 'LLabel': 'uH'})
    b.screenshot(shots('nF'))
    # By keyboard: the arrows wrap within a group and check the button they reach.
    b.click('RB9')
    b.key('ArrowRight')
    check(b.focused() == 'RB7' and checked_units(b) == ['RB2', 'RB5', 'RB7'],
          f'Right from uF: focus {b.focused()}, checked {checked_units(b)}')
    b.key('ArrowLeft')
    check(b.focused() == 'RB9' and checked_units(b) == ['RB2', 'RB5', 'RB9'],
          f'Left from pF: focus {b.focused()}, checked {checked_units(b)}')
    b.click('RB7')
    b.click('RB3')
    b.click('RB6')
    b.click('Button1')
    expect_all(b, {'Edit1': '22,4626924712059', 'CLabel': 'pF', 'Edit2': '1,16392094021808', 'LLabel': 'nH'})
    b.screenshot(shots('MHz'))


def key_filter(b, server, shots):
    replace_text(b, 'MaskEdit3', '1.5')
    expect(b, 'MaskEdit3', '1,5')
    b.type('a-e+E x')
    expect(b, 'MaskEdit3', '1,5')
    b.key('Enter')
    b.key('Escape')
    expect(b, 'MaskEdit3', '1,5')
    # The filter leaves the shape to the range guard: a second comma is typed and then reported.
    b.type(',')
    expect(b, 'MaskEdit3', '1,5,')
    expect_failure(b, "'1,5,' ist kein gültiger Gleitkommawert.", shots, 'second-comma')
    b.key('Enter')
    check(dialog(b) is None, 'Return did not close the failure box')
    check(b.focused() == 'MaskEdit3', f'focus after the box is on {b.focused()}')
    # Text inserted without a key press (a phone's keyboard) is filtered the same way.
    b.key('Backspace')
    b.insert_text('2.x5')
    expect(b, 'MaskEdit3', '1,52,5')
    expect_failure(b, "'1,52,5' ist kein gültiger Gleitkommawert.", shots, 'phone-keyboard')
    b.key('Enter')
    # An input method's text is filtered when it is committed.
    replace_text(b, 'MaskEdit3', '3')
    b.compose('x.7')
    expect(b, 'MaskEdit3', '3,7')
    check(dialog(b) is None, f'the composed text was reported: {dialog(b)}')


def warning(b, server, shots):
    # A 1 in front of 984,3 before any Calculate: the initial texts come back.
    b.key('Home')
    started = time.monotonic()
    b.type('1')
    check(warning_shown(b), 'no warning after "1984,3"')
    check(b.evaluate("document.getElementById('Label6').getAttribute('role')") == 'alert', 'Label6 is no alert')
    b.screenshot(shots('shown'))
    # Keys, clicks and inserted text during the warning are dropped.
    b.type('77')
    b.insert_text('5')
    b.click('RB3')
    b.click('Button1')
    # Still standing, so all of that came during the warning (on a slow machine it may take more
    # than 1.5 s to send).
    check(warning_shown(b), f'the warning went within {time.monotonic() - started:.2f} s')
    time.sleep(max(0.0, 1.5 - (time.monotonic() - started)))
    check(warning_shown(b), 'the warning went before 1.5 s')
    expect(b, 'MaskEdit1', '1984,3')
    wait_for('the warning to go', lambda: not warning_shown(b), timeout=5)
    stood = time.monotonic() - started
    check(stood >= 1.9, f'the warning stood only {stood:.2f} s')
    expect_all(b, DEFAULTS)
    check(checked_units(b) == ['RB2', 'RB5', 'RB7'], f'a click during the warning checked {checked_units(b)}')
    b.screenshot(shots('restored'))
    # After a Calculate the texts of that calculation come back, MaskEdit2 keeps its text.
    replace_text(b, 'MaskEdit3', '330')
    b.click('Button1')
    replace_text(b, 'MaskEdit2', '919')
    b.click('MaskEdit3')
    b.key('End')
    b.type('0')
    check(warning_shown(b), 'no warning after "3300"')
    wait_for('the warning to go', lambda: not warning_shown(b), timeout=5)
    expect_all(b, {'MaskEdit2': '919', 'MaskEdit3': '330', 'Edit1': '2,24626924712059', 'Edit2': '11,6392094021808'})
    # Typing goes on normally after the warning.
    b.type('1')
    expect(b, 'MaskEdit3', '3301')


def failure_box(b, server, shots):
    replace_text(b, 'MaskEdit2', '984,3')
    for _ in range(7):
        b.key('Tab')
    check(b.focused() == 'Button1', f'Tabs from MaskEdit2 reach {b.focused()}')
    b.key('Enter')
    expect_failure(b, 'Gleitkommadivision durch Null.', shots, 'zero-divide')
    check(b.evaluate("document.activeElement.id") == 'FailureOk', 'the box has not got the focus')
    check(b.text('Announcement') == '', 'a failed Calculate announced something')
    expect_all(b, {'Edit1': DEFAULTS['Edit1'], 'Edit2': DEFAULTS['Edit2']})
    b.key('Enter')
    check(dialog(b) is None, 'Return did not close the failure box')
    check(b.focused() == 'Button1', f'focus after the box is on {b.focused()}')
    # The window works on.
    replace_text(b, 'MaskEdit2', '919,1')
    b.click('Button1')
    expect_all(b, DEFAULTS)
    # An emptied field is reported at once, and stays empty.
    b.click('MaskEdit3')
    b.select_all()
    b.key('Delete')
    expect_failure(b, "'' ist kein gültiger Gleitkommawert.", shots, 'empty')
    b.click('FailureOk')
    check(dialog(b) is None, 'OK did not close the failure box')
    expect(b, 'MaskEdit3', '')


def english(b, server, shots):
    expect_all(b, {'MaskEdit1': '984.3', 'MaskEdit2': '919.1', 'MaskEdit3': '3.3', 'Edit1': '22.4626924712059'})
    b.click('Button1')
    expect_all(b, {'Edit1': '22.4626924712059', 'Edit2': '1.16392094021808'})
    replace_text(b, 'MaskEdit3', '3,3')
    expect(b, 'MaskEdit3', '3.3')
    b.click('RB8')
    b.click('Button1')
    expect_all(b, {'Edit1': '22.4626924712059', 'CLabel': 'nF'})
    b.screenshot(shots('en'))


def language_change(b, server, shots):
    # The browser's language turns English while the page is open.
    b.change_language('en-US')
    # The page turns English; texts shown keep their mark; what is typed and read from now on takes
    # the new one.
    b.wait_until('the page to turn English', "document.documentElement.lang === 'en'")
    check(b.text('Button1') == 'Calculate' and b.text('Label3').startswith('External capacitance'),
          f'after the change: {b.text("Label3")!r}')
    expect(b, 'MaskEdit1', '984,3')
    replace_text(b, 'MaskEdit3', '3,3')
    expect(b, 'MaskEdit3', '3.3')
    b.click('Button1')
    expect_failure(b, "'984,3' is not a valid floating point value.", shots, 'old-mark')
    b.key('Enter')
    replace_text(b, 'MaskEdit1', '984.3')
    replace_text(b, 'MaskEdit2', '919,1')
    b.click('Button1')
    expect_all(b, {'MaskEdit1': '984.3', 'MaskEdit2': '919.1', 'Edit1': '22.4626924712059',
                   'Edit2': '1.16392094021808'})


def tab_order(b, server, shots):
    expected = ['MaskEdit1', 'MaskEdit2', 'MaskEdit3', 'Edit1', 'Edit2', 'RB2', 'RB5', 'RB7', 'Button1']
    seen = [b.focused()]
    for _ in expected:
        b.key('Tab')
        seen.append(b.focused())
    check(seen == expected + ['MaskEdit1'], f'Tab visits {seen}')
    selection = b.evaluate("[document.activeElement.selectionStart, document.activeElement.selectionEnd]")
    check(selection == [0, 5], f'MaskEdit1 entered by Tab has {selection} selected')
    back = [b.focused()]
    for _ in expected:
        b.key('Tab', SHIFT)
        back.append(b.focused())
    check(back == ['MaskEdit1'] + expected[::-1], f'Shift+Tab visits {back}')
    # The checked button is its group's tab stop, whichever it is.
    b.click('RB3')
    b.click('Edit2')
    b.key('Tab')
    check(b.focused() == 'RB3', f'Tab from Edit2 goes to {b.focused()}, not the checked RB3')


def phone(b, server, shots):
    b.open_narrow(server, PAGE, 360, 740)
    sizes = b.evaluate("[document.documentElement.scrollWidth, window.innerWidth]")
    check(sizes[0] <= sizes[1], f'scrolls sideways: scrollWidth {sizes[0]} > innerWidth {sizes[1]}')
    window = b.rect('Quelmar')
    check(window[2] <= 360 and window[2] > 300, f'the window is {window[2]} px wide on a 360 px screen')
    # Proportions kept: every control where the layout has it, scaled alike. The labels' column
    # may be wider than designed where an engine draws the words wider (WebKit): the controls right
    # of it then stand further right, and the window is wider by as much.
    scale = window[3] / 397
    growth = round(window[2] / scale) - 468
    check(0 <= growth < 40 and abs(window[2] - (468 + growth) * scale) < 1,
          f'the window is {window[2]} x {window[3]} px, not 468 + a column growth by 397 scaled alike')
    button = b.rect('Button1')
    expected = [(186 + growth) * scale, 328 * scale, 103 * scale, 25 * scale]
    got = [button[0] - window[0], button[1] - window[1], button[2], button[3]]
    check(all(abs(g - e) < 1 for g, e in zip(got, expected)), f'Button1 at {got}, expected {expected}')
    check(b.evaluate("document.getElementById('MaskEdit1').inputMode") == 'decimal', 'no numeric keyboard')
    b.screenshot(shots('360'))
    b.click('Button1')
    expect_all(b, {'Edit1': DEFAULTS['Edit1']})
    b.set_scheme('dark')
    b.screenshot(shots('360-dark'))


def offline(b, server, shots):
    b.wait_until('the service worker to control the page', 'navigator.serviceWorker.controller !== null', 20)
    errors = b.installability_errors()
    check(not errors, f'not installable: {errors}')
    server.stop()
    b.reload()
    expect_all(b, DEFAULTS)
    # Chromium fetches the tab's icon itself, not through the page's service worker: offline
    # that fails, and says so. Nothing of the page's own may fail.
    b.pump()
    b.problems = [p for p in b.problems if not ('icons/quelmar' in p and p.startswith('log (network)'))]
    replace_text(b, 'MaskEdit3', '330')
    b.click('Button1')
    expect_all(b, {'Edit1': '2,24626924712059', 'CLabel': 'nF'})
    b.screenshot(shots('offline'))
    manifest = b.evaluate("fetch('manifest.webmanifest').then(r => r.json())", await_promise=True)
    check(any(icon['sizes'] in ('256x256', 'any') for icon in manifest['icons']), f'manifest icons: {manifest}')


def accessibility(b, server, shots):
    for name in ('Resonanzfrequenz', 'Resonanzfrequenz mit externer Kapazität', 'Externe Kapazität',
                 'Eigenkapazität', 'Induktivität', 'kHz, Einheit der Resonanzfrequenz', 'Calculate'):
        check(b.accessible_nodes(name=name), f'no accessible node named {name!r}')
    if b.full_accessibility_tree:
        dotted = [n['name'] for n in b.accessible_nodes() if n['name'] and '...' in n['name']]
        check(not dotted, f'names with leader dots: {dotted}')
        fields = {n['name']: n for n in b.accessible_nodes(role='textbox')}
        for name, number, unit in (('Eigenkapazität', '22,4626924712059', 'pF'),
                                   ('Induktivität', '1,16392094021808', 'mH')):
            node = fields.get(name)
            check(node is not None, f'no text box {name!r}')
            check(node['value'] == number and node['description'] == unit,
                  f'{name} is spoken as {node["value"]!r} with {node["description"]!r}')
    b.click('RB8')
    b.click('Button1')
    announced = 'Eigenkapazität 22,4626924712059 nF, Induktivität 1,16392094021808 uH'
    b.wait_until('the announcement', "document.getElementById('Announcement').textContent.length > 0")
    check(b.text('Announcement') == announced, f'the announcement says {b.text("Announcement")!r}')
    if b.full_accessibility_tree:
        check(b.accessible_nodes(name=announced), f'no node says {announced!r}')
        fields = {n['name']: n for n in b.accessible_nodes(role='textbox')}
        check(fields['Eigenkapazität']['description'] == 'nF', 'the result is not spoken with its new unit')
    check(b.focused() == 'Button1', f'the announcement moved the focus to {b.focused()}')
    # The warning is the one alert, named without its exclamation marks.
    b.click('MaskEdit1')
    b.key('Home')
    b.type('1')
    alerts = b.accessible_nodes(role='alert')
    named = b.accessible_nodes(name='Wert muss kleiner 1000 sein', role='alert')
    check(len(alerts) == 1 and named, f'alerts while the warning stands: {alerts}')
    wait_for('the warning to go', lambda: not warning_shown(b), timeout=5)


def colours(b, server, shots):
    # Painted text keeps 4.5:1 in both schemes, the results navy or of navy's hue.
    script = open(os.path.join(os.path.dirname(__file__), 'contrast.js')).read()
    for scheme in ('light', 'dark'):
        b.set_scheme(scheme)
        b.evaluate("document.getElementById('Label6').hidden = false")
        worst = b.evaluate(script)
        b.screenshot(shots(scheme))
        b.evaluate("document.getElementById('Label6').hidden = true")
        check(worst['ratio'] >= 4.5, f'{scheme}: {worst["id"]} has contrast {worst["ratio"]:.2f}')
        result = b.evaluate("getComputedStyle(document.getElementById('Edit1')).color")
        check(result == 'rgb(0, 0, 128)' if scheme == 'light' else result != 'rgb(0, 0, 128)',
              f'{scheme}: Edit1 in {result}')


def long_paste(b, server, shots):
    text = 'x' * 100000
    b.click('MaskEdit3')
    b.select_all()
    started = time.monotonic()
    b.paste(text)
    shown = wait_for('the failure box', lambda: dialog(b), timeout=30)
    took = time.monotonic() - started
    check(shown[1] == f"'{text}' ist kein gültiger Gleitkommawert.", f'failure box shows {shown[1][:60]!r}...')
    check(took < 20, f'the paste took {took:.1f} s')
    b.screenshot(shots('box'))
    b.key('Enter')
    check(dialog(b) is None, 'Return did not close the failure box')
    expect(b, 'MaskEdit3', text)
    # The page still answers.
    replace_text(b, 'MaskEdit3', '3,3')
    b.click('Button1')
    expect_all(b, DEFAULTS)


def layout(b, server, shots):
    # Nothing cut or covered where the window has room, nor on a phone, where it scales down.
    script = open(os.path.join(os.path.dirname(__file__), 'layout.js')).read()
    faults = b.evaluate(script)
    b.screenshot(shots('full'))
    check(not faults, 'at full size: ' + '; '.join(faults))
    b.open_narrow(server, PAGE, 360, 740)
    faults = b.evaluate(script)
    b.screenshot(shots('360'))
    check(not faults, 'at 360 px: ' + '; '.join(faults))
    sizes = b.evaluate("[document.documentElement.scrollWidth, window.innerWidth, "
                       "document.getElementById('Quelmar').getBoundingClientRect().right]")
    check(sizes[1] == 360 and sizes[0] <= 360 and sizes[2] <= 360,
          f'at 360 px the page is {sizes[0]} px wide, its window ends at {sizes[2]}')


def unexpected_error(b, server, shots):
    # The page's own script fails in a handler: the user is told, the console gets the error.
    b.evaluate("document.execCommand = () => { throw new Error('the editing command failed'); }")
    b.click('MaskEdit3')
    b.key('End')
    b.type('.')
    expect_failure(b, 'Unerwarteter Fehler.', shots, 'box')
    b.pump()
    logged = [p for p in b.problems if 'the editing command failed' in p]
    check(logged, f'the error was not logged: {b.problems}')
    b.problems = [p for p in b.problems if p not in logged]
    b.key('Enter')
    replace_text(b, 'MaskEdit3', '330')
    b.click('Button1')
    expect_all(b, {'Edit1': '2,24626924712059', 'CLabel': 'nF'})


def cannot_start(b, server, shots):
    # Without WebAssembly, and with the core's download broken, the page says so instead of nothing.
    # (DevTools alone can take WebAssembly away and block a download: Chromium only.)
    b.send('Network.enable')
    b.send('Network.setBypassServiceWorker', bypass=True)

    def without_webassembly():
        script = b.send('Page.addScriptToEvaluateOnNewDocument', source='delete globalThis.WebAssembly')
        return lambda: b.send('Page.removeScriptToEvaluateOnNewDocument', identifier=script['identifier'])

    def broken_download():
        b.send('Network.setBlockedURLs', urls=['*quelmar_core.wasm*'])
        return lambda: b.send('Network.setBlockedURLs', urls=[])

    # The message is the language's: the browser's German, or the one that ?lang= asks for. The
    # German one stands in the page as the build assembled it, from the catalogue.
    with urllib.request.urlopen(server.url(PAGE)) as response:
        page = response.read().decode('utf-8')
    german = html.unescape(re.search(r'<p id="CannotStart"[^>]*>([^<]*)</p>', page).group(1))
    check(german.startswith('Quelmar '), f'the assembled page has no German cannot-start message: {german!r}')
    for name, arrange, code in (('no-webassembly', without_webassembly, 'de'),
                                ('broken-download', broken_download, 'fr')):
        undo = arrange()
        b.evaluate('delete document.documentElement.dataset.failedMessage')
        b.send('Page.navigate', url=server.url(f'{PAGE}?lang={code}'))
        b.wait_until(f'{name}: the page to give up',
                     "document.documentElement?.dataset.failedMessage === 'true'", 20)
        message = b.evaluate("(() => { const p = document.getElementById('CannotStart');"
                             " return p.hidden ? null : [p.textContent, p.getBoundingClientRect().height]; })()")
        translations = catalogue(code)
        expected = translations.gettext(german) if translations else german
        check(message and message[0] == expected and message[1] > 0, f'{name}: shows {message}, not {expected!r}')
        check(b.evaluate("document.querySelector('main').hidden"), f'{name}: the empty window shows')
        b.screenshot(shots(name))
        b.pump()
        logged = [p for p in b.problems if p.startswith('console:')]
        check(logged, f'{name}: nothing logged to the console: {b.problems}')
        b.problems = []
        undo()


# THE FLOOR PAGE: the benchmark's page without script (bench/web/floor_page.cpp), served beside the
# site as floor.html, stands as the page does once ready.

FLOOR = 'floor.html'

# Every element of the window, named by its id, else by its parent's and its place there, with its
# box as the browser lays it out.
ELEMENT_BOXES = """(() => {
  const boxes = {};
  for (const element of document.querySelectorAll('main.window, main.window *')) {
    const index = [...element.parentElement.children].indexOf(element);
    const key = element.id || `${element.parentElement.id || element.parentElement.parentElement.id}>${index}`;
    const r = element.getBoundingClientRect();
    boxes[key] = [r.left, r.top, r.width, r.height];
  }
  return boxes;
})()"""


def window_pixels(b):
    """The window's pixels as a PNG (Chromium's protocol), without focus or caret."""
    b.evaluate('document.activeElement && document.activeElement.blur()')
    left, top, width, height = b.rect('Quelmar')
    clip = dict(x=left, y=top, width=width, height=height, scale=1)
    return b.send('Page.captureScreenshot', format='png', clip=clip)['data']


def floor_pixels(b, server, shots):
    live = b.evaluate(ELEMENT_BOXES)
    live_pixels = window_pixels(b)
    b.screenshot(shots('page'))
    b.send('Page.navigate', url=server.url(FLOOR))
    # As the benchmark waits for it: the window font comes when the text asks for it.
    b.wait_until('the floor page to be placed in its font',
                 "document.querySelector('main.window.placed') !== null && document.fonts.status === 'loaded' &&"
                 " [...document.fonts].some((f) => f.family.replace(/\"/g, '') === 'Tahoma' && f.status === 'loaded')")
    floor = b.evaluate(ELEMENT_BOXES)
    b.screenshot(shots('floor'))
    check(len(live) > 40 and live.keys() == floor.keys(),
          f'the pages have different elements: {sorted(live.keys() ^ floor.keys())}')
    moved = {key: (live[key], floor[key]) for key in live if live[key] != floor[key]}
    check(not moved, f'placed elsewhere than on the floor page (page, floor): {moved}')
    check(window_pixels(b) == live_pixels, 'the window\'s pixels differ from the floor page\'s')
    # The floor page names no icon of its own, so Chromium asks for the default one.
    b.pump()
    b.problems = [p for p in b.problems if not p.endswith('/favicon.ico')]


# THE LANGUAGE WITHOUT THE CORE: the page's fallback choice (quelmar_page.js, fallbackLanguage)
# against the core's own, run in the same browser through the WebAssembly module.

USER_LANGUAGES = [
    [], ['de-DE'], ['en-US'], ['EN_gb.UTF-8@euro'], ['fr-CA', 'en'], ['pt-PT', 'en'], ['pt'],
    ['ko', 'sv'], ['ko', 'en-AU'], ['', 'nl-BE'], ['x'], ['qps'],
    # Traditional Chinese takes the Simplified only when nothing later matches; the script outweighs
    # the region.
    ['zh-TW', 'ja'], ['zh-TW'], ['zh-HK', 'ko'], ['zh-MO', 'zh-Hant', 'ru'], ['zh-Hant-CN', 'uk'],
    ['zh-Hans-TW', 'fr'], ['zh_TW.Big5', 'cs_CZ'], ['zh-SG', 'en'], ['zh'], ['ZH-hant'],
    # Parts the rule skips or reads by length, and text outside ASCII.
    ['en-Latn-US-x-private'], ['sr-Latn', 'pl'], ['es-419', 'it'], ['fr--FR'], ['-fr', 'it'], ['日本語', 'ja-JP'],
]

FALLBACK_AGAINST_CORE = """(async () => {
  const lists = %s;
  const { fallbackLanguage } = await import('./quelmar_page.js');
  const matching = await (await fetch('quelmar_cannot_start.json')).json();
  const core = await (await import('./quelmar_core.js')).default({ page: {} });
  return lists.map((list) => {
    core.callWithText(core._quelmar_choose_language, ['', ...list].join('\\n'), false);
    return [list, JSON.parse(core.takeText(core._quelmar_fonts)).language, fallbackLanguage(list, matching)];
  });
})()"""


def fallback_language(b, server, shots):
    chosen = b.evaluate(FALLBACK_AGAINST_CORE % json.dumps(USER_LANGUAGES), await_promise=True)
    differ = [f'{codes}: core {core!r}, fallback {fallback!r}' for codes, core, fallback in chosen if core != fallback]
    check(not differ, 'the fallback chooses otherwise than the core: ' + '; '.join(differ))
    # The table reaches the rule's every branch.
    by_codes = {tuple(codes): core for codes, core, _ in chosen}
    for codes, expected in ((('zh-TW', 'ja'), 'ja'), (('zh-TW',), 'zh-CN'), (('pt-PT', 'en'), 'pt-BR'),
                            (('ko', 'sv'), 'de'), (('zh-Hans-TW', 'fr'), 'zh-CN')):
        check(by_codes[codes] == expected, f'the core chose {by_codes[codes]!r} for {codes}, not {expected!r}')


# LANGUAGES: every catalogue of po/, German and the pseudo-language, chosen by ?lang=.

PO = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'po')


def languages():
    """German, the build's list of po/LINGUAS (QUELMAR_LANGUAGES names the file), the pseudo-language."""
    with open(os.environ['QUELMAR_LANGUAGES']) as f:
        listed = f.read().split()
    return ['de'] + listed + ['qps']


def catalogue(code):
    """The language's translations, as msgfmt compiles them; German and qps: none."""
    if code in ('de', 'qps'):
        return None
    with tempfile.TemporaryDirectory() as folder:
        mo = os.path.join(folder, f'{code}.mo')
        subprocess.run(['msgfmt', '-o', mo, os.path.join(PO, f'{code}.po')], check=True)
        with open(mo, 'rb') as f:
            return gettext.GNUTranslations(f)


IDEOGRAPHIC_FULL_STOP = ('zh_CN', 'ja')


def report_text(message, code):
    """A failure box's text: Chinese and Japanese end the sentence in one "。", the rest in "."."""
    if code not in IDEOGRAPHIC_FULL_STOP:
        return message if not message or ord(message[-1]) <= 0x2E else message + '.'
    if not message or message[-1] in '。！？':
        return message
    return (message[:-1] if message.endswith('.') else message) + '。'


def every_language(b, server, shots):
    layout = open(os.path.join(os.path.dirname(__file__), 'layout.js')).read()
    german = 'Gleitkommadivision durch Null'
    for code in languages():
        b.open(server.url(f'{PAGE}?lang={code}'))
        tag = b.evaluate('document.documentElement.lang')
        check(tag.replace('-', '_') == code, f'?lang={code} gave the page the language {tag!r}')
        faults = b.evaluate(layout)
        b.screenshot(shots(code))
        check(not faults, f'{code}: ' + '; '.join(faults))
        words = b.text('Label1')
        translations = catalogue(code)
        if translations:
            expected = translations.gettext('Resonanzfrequenz')
            check(words.startswith(expected + ' '), f'{code}: Label1 reads {words!r}, not {expected!r}')
        # The same digits in every language.
        replace_text(b, 'MaskEdit3', '330')
        b.click('Button1')
        expect_all(b, {'Edit1': '2,24626924712059', 'CLabel': 'nF', 'Edit2': '11,6392094021808', 'LLabel': 'uH'})
        replace_text(b, 'MaskEdit2', '984,3')
        b.click('Button1')
        shown = wait_for('the failure box', lambda: dialog(b), timeout=10)
        b.screenshot(shots(f'{code}-failure'))
        message = report_text(translations.gettext(german) if translations else german, code)
        if code == 'qps':
            check(shown[1] != report_text(german, 'de') and shown[1], f'qps: the failure box says {shown[1]!r}')
        else:
            check(shown[1] == message, f'{code}: the failure box says {shown[1]!r}, expected {message!r}')
        ending = '。' if code in IDEOGRAPHIC_FULL_STOP else '.'
        check(shown[1].endswith(ending) and not shown[1].endswith('。。') and '。.' not in shown[1],
              f'{code}: the failure box ends its sentence wrongly: {shown[1]!r}')
        ok = b.text('FailureOk')
        check(ok == (translations.gettext('OK') if translations else 'OK') or code == 'qps', f'{code}: OK reads {ok!r}')
        b.key('Enter')


def accessibility_in(b, server, shots):
    # The fields are named in the page's language, in English and in French.
    for code in ('en', 'fr'):
        b.open(server.url(f'{PAGE}?lang={code}'))
        translations = catalogue(code)
        for source in ('Resonanzfrequenz', 'Resonanzfrequenz mit externer Kapazität', 'Externe Kapazität',
                       'Eigenkapazität', 'Induktivität'):
            name = translations.gettext(source)
            check(name != source, f'{code}: {source!r} is not translated')
            check(b.accessible_nodes(name=name, role='textbox'), f'{code}: no text box named {name!r}')
        unit = 'kHz, ' + translations.gettext('Einheit der Resonanzfrequenz')
        check(b.accessible_nodes(name=unit), f'{code}: no unit button named {unit!r}')


# SWEEP FILES: a network analyser's sweep of a coil, dropped on a frequency field or chosen after Ctrl+O.

def coil_sweep(inductance, capacitance, start, stop, points=1001, resistance=2.0, unit='MHz'):
    """A Touchstone 1.x sweep of a coil model (L with a series loss R, its self-capacitance across) on a
    50 ohm port, as S11 in RI, and the model's exact zero of the susceptance in Hz."""
    scale = {'MHz': 1e6, 'GHz': 1e9}[unit]
    lines = ['! a coil model: L %g H, R %g ohm, C %g F' % (inductance, resistance, capacitance),
             f'# {unit} S RI R 50']
    for i in range(points):
        hertz = start + (stop - start) * i / (points - 1)
        omega = 2 * math.pi * hertz
        z = 1 / (1 / complex(resistance, omega * inductance) + complex(0, omega * capacitance))
        s11 = (z - 50) / (z + 50)
        lines.append(f'{hertz / scale:.12g} {s11.real:.15g} {s11.imag:.15g}')
    zero = math.sqrt(1 / (inductance * capacitance) - (resistance / inductance) ** 2) / (2 * math.pi)
    return '\n'.join(lines) + '\n', zero


def drop_file(b, field, name, content):
    """Drops a file on a field. WebDriver cannot drag a file from the disk: the drag's events are played
    from script, with a DataTransfer holding a File the page builds from `content` (a text, or a number
    of spaces). Gives whether the page accepted the dragover (cancelled it), as a drop target does."""
    made = (f'new Uint8Array({content}).fill(32)' if isinstance(content, int) else json.dumps(content))
    return b.evaluate("(() => { const data = new DataTransfer();"
                      f" data.items.add(new File([{made}], {json.dumps(name)}));"
                      f" const field = document.getElementById({field!r});"
                      " const made = (type) => new DragEvent(type,"
                      " {bubbles: true, cancelable: true, dataTransfer: data});"
                      " field.dispatchEvent(made('dragenter'));"
                      " const accepted = !field.dispatchEvent(made('dragover'));"
                      " field.dispatchEvent(made('drop'));"
                      " return accepted; })()")


def sweep_files(b, server, shots):
    translations = None if b.lang.startswith('de') else catalogue(b.lang.split('-')[0])
    say = translations.gettext if translations else (lambda text: text)
    mark = ',' if b.lang.startswith('de') else '.'

    def frequency(field, unit_button):
        factor = {'RB3': 1e6, 'RB6': 1e6}[unit_button]
        check(unit_button in checked_units(b), f'{field}: {unit_button} not checked, {checked_units(b)} are')
        return float(b.value(field).replace(mark, '.')) * factor

    def announced(field_name, field, file_name):
        text = say('%1$s %2$s aus %3$s eingesetzt')
        for placeholder, value in (('%1$s', say(field_name)), ('%2$s', b.value(field) + ' MHz'),
                                   ('%3$s', file_name)):
            text = text.replace(placeholder, value)
        b.wait_until('the announcement', f"document.getElementById('Announcement').textContent === {json.dumps(text)}")

    # The frequency fields tell how to reach the file dialog.
    shortcut = say('Strg+O öffnet eine Messdatei (Touchstone)')
    for field in ('MaskEdit1', 'MaskEdit2'):
        described = b.evaluate(f"document.getElementById({field!r}).getAttribute('aria-describedby').split(' ')"
                               ".map(id => document.getElementById(id).textContent)")
        check(shortcut in described, f'{field} is described by {described}, not {shortcut!r}')
    if b.full_accessibility_tree:
        node = b.accessible_nodes(name=say('Resonanzfrequenz'), role='textbox')
        check(node and node[0]['description'] == shortcut, f'the first field is spoken with {node}')
    check(not b.evaluate("document.getElementById('MaskEdit3').hasAttribute('aria-describedby')"),
          'the capacitance field offers sweep files')

    # The coil alone resonates at f1, with the external 3.3 pF across at f2; the window then gives back
    # its self-capacitance and inductance.
    inductance, capacitance = 10e-6, 5e-12
    alone, f1 = coil_sweep(inductance, capacitance, 1e6, 60e6)
    with_cx, f2 = coil_sweep(inductance, capacitance + 3.3e-12, 1e6, 60e6)
    # A text dragged over the field is the browser's to drop; a file is the page's.
    text_drag = b.evaluate("(() => { const data = new DataTransfer(); data.setData('text/plain', '12');"
                           " return !document.getElementById('MaskEdit1').dispatchEvent(new DragEvent('dragover',"
                           " {bubbles: true, cancelable: true, dataTransfer: data})); })()")
    check(not text_drag, 'the page took a dragged text for itself')
    before = b.value('MaskEdit1')
    check(drop_file(b, 'MaskEdit1', 'spule.s1p', alone), 'the page did not accept a dragged file')
    b.wait_until('the dropped sweep', f"document.getElementById('MaskEdit1').value !== {json.dumps(before)}")
    found = frequency('MaskEdit1', 'RB3')
    check(abs(found / f1 - 1) < 1e-5, f'f1 {b.value("MaskEdit1")} MHz, the model has {f1 / 1e6:.7f} MHz')
    check(mark in b.value('MaskEdit1'), f'f1 is written {b.value("MaskEdit1")!r}, without {mark!r}')
    announced('Resonanzfrequenz', 'MaskEdit1', 'spule.s1p')
    b.screenshot(shots('dropped'))

    # Ctrl+O in the second field opens the file dialog (the page's file input), not the browser's own;
    # the test keeps the dialog itself shut and gives the input its file as the dialog would.
    b.click('MaskEdit2')
    b.evaluate("(() => { window.__chooser = 0; window.__ctrlO = null;"
               " document.getElementById('SweepFile').addEventListener('click', e => { ++window.__chooser;"
               " e.preventDefault(); });"
               " window.addEventListener('keydown', e => { if (e.key === 'o') window.__ctrlO = e.defaultPrevented;"
               " }); })()")
    before = b.value('MaskEdit2')
    accepted = b.evaluate("document.getElementById('SweepFile').accept")
    check(accepted == '.s1p,.s2p,.ts', f'the file dialog offers {accepted!r}')
    b.key('o', CTRL)
    check(b.evaluate('window.__chooser') == 1, 'Ctrl+O did not open the file dialog')
    check(b.evaluate('window.__ctrlO') is True, "Ctrl+O went on to the browser's own")
    check(b.value('MaskEdit2') == before and b.focused() == 'MaskEdit2', 'Ctrl+O typed or moved the focus')
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'spule mit Cx.s1p')
        with open(path, 'w') as f:
            f.write(with_cx)
        b.choose_file('SweepFile', path)
        b.wait_until('the chosen sweep', f"document.getElementById('MaskEdit2').value !== {json.dumps(before)}")
    found = frequency('MaskEdit2', 'RB6')
    check(abs(found / f2 - 1) < 1e-5, f'f2 {b.value("MaskEdit2")} MHz, the model has {f2 / 1e6:.7f} MHz')
    announced('Resonanzfrequenz mit externer Kapazität', 'MaskEdit2', 'spule mit Cx.s1p')
    check(dialog(b) is None, f'a filled field reported {dialog(b)}')
    b.click('Button1')
    self_capacitance = float(b.value('Edit1').replace(mark, '.'))
    check(b.text('CLabel') == 'pF' and abs(self_capacitance / 5 - 1) < 1e-4,
          f'the self-capacitance is {b.value("Edit1")} {b.text("CLabel")}, the model has 5 pF')
    check(b.text('LLabel') == 'uH' and abs(float(b.value('Edit2').replace(mark, '.')) / 10 - 1) < 1e-4,
          f'the inductance is {b.value("Edit2")} {b.text("LLabel")}, the model has 10 uH')
    filled = {field: b.value(field) for field in ('MaskEdit1', 'MaskEdit2', 'Edit1', 'Edit2')}
    units_then = checked_units(b)

    # Refused files show the box and change nothing: frequencies falling in line 4, and a file past the
    # size limit (read only up to it).
    falling = '# MHz S RI R 50\n2 0.1 0.2\n3 0.1 0.2\n1 0.1 0.2\n'
    reason = say('Zeile %1$s: %2$s').replace('%1$s', '4').replace('%2$s', say('Die Frequenz steigt nicht an'))
    too_large = say('Die Datei ist größer als jede Messung (16 MiB, 1000000 Punkte, 64 KiB je Zeile)')
    for name, content, why in (('falsch.s1p', falling, reason),
                               ('gross.s1p', 16 * 1024 * 1024 + 2, too_large)):
        drop_file(b, 'MaskEdit1', name, content)
        message = say("Die Datei '%1$s' wurde nicht übernommen: %2$s").replace('%1$s', name).replace('%2$s', why)
        expect_failure(b, report_text(message, b.lang.split('-')[0]), shots, name)
        b.key('Enter')
        check(dialog(b) is None, 'Return did not close the failure box')
        expect_all(b, filled)
        check(checked_units(b) == units_then, f'a refused file checked {checked_units(b)}')

    # A fill goes through the range guard as typed: 1.59 GHz is more than 1000 MHz, so the warning
    # shows and the texts of the last Calculate come back.
    high, _ = coil_sweep(10e-9, 1e-12, 0.5e9, 3e9, unit='GHz')
    drop_file(b, 'MaskEdit1', 'hoch.s1p', high)
    wait_for('the warning', lambda: warning_shown(b), timeout=10)
    wait_for('the warning to go', lambda: not warning_shown(b), timeout=5)
    expect_all(b, filled)


SCENARIOS = {
    'calculate_by_mouse': (calculate_by_mouse, 'de-DE'),
    'calculate_by_keyboard': (calculate_by_keyboard, 'de-DE'),
    'units': (units, 'de-DE'),
    'key_filter': (key_filter, 'de-DE'),
    'warning': (warning, 'de-DE'),
    'failure_box': (failure_box, 'de-DE'),
    'english': (english, 'en-US'),
    'language_change': (language_change, 'de-DE'),
    'tab_order': (tab_order, 'de-DE'),
    'phone': (phone, 'de-DE'),
    'offline': (offline, 'de-DE'),
    'accessibility': (accessibility, 'de-DE'),
    'colours': (colours, 'de-DE'),
    'long_paste': (long_paste, 'de-DE'),
    'layout': (layout, 'de-DE'),
    'unexpected_error': (unexpected_error, 'de-DE'),
    'cannot_start': (cannot_start, 'de-DE', {'chromium'}),
    'floor_pixels': (floor_pixels, 'de-DE', {'chromium'}),
    'fallback_language': (fallback_language, 'de-DE'),
    'every_language': (every_language, 'de-DE'),
    'accessibility_in': (accessibility_in, 'de-DE'),
    'sweep_files': (sweep_files, 'de-DE'),
    'sweep_files_english': (sweep_files, 'en-US'),
}
