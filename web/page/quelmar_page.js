// The page's behaviour: starts the core, hands it every event of the window,
// and gives it what the desktop's platform gives: the failure box, the
// warning's pause, the decimal mark of the browser's language.
import * as QuelmarWindow from './quelmar_window.js';
import * as QuelmarSweep from './quelmar_sweep.js';

let core = null; // the WebAssembly module
let shown = null; // the elements (QuelmarWindow.attach)
// The failure box's caption and text for an unexpected failure, from the core
// at start, for when the core itself cannot report any more.
let unexpected = null;

// Every handler runs through here: whatever the page's own script throws
// is reported like a failure of the core, and logged for its developer.
function guarded(handler) {
  return function (...args) {
    try {
      return handler.apply(this, args);
    } catch (error) {
      console.error(error);
      reportUnexpected();
      return undefined;
    }
  };
}

function reportUnexpected() {
  try {
    core._quelmar_report_unexpected();
  } catch (error) {
    console.error(error);
    if (unexpected)
      report(...unexpected);
  }
}

// THE FAILURE BOX: one at a time, modal; Return or its button closes it,
// and the focus goes back to where it was.

const reports = [];
let returnFocus = null;
const box = document.getElementById('FailureBox');
const boxCaption = document.getElementById('FailureCaption');
const boxText = document.getElementById('FailureText');
const boxOk = document.getElementById('FailureOk');

function report(caption, text) {
  reports.push([caption, text]);
  if (!box.open)
    showNextReport();
}

function showNextReport() {
  const next = reports.shift();
  if (!next) {
    const target = returnFocus;
    returnFocus = null;
    if (target && target.isConnected)
      target.focus();
    return;
  }
  if (!returnFocus)
    returnFocus = document.activeElement;
  [boxCaption.textContent, boxText.textContent] = next;
  boxText.scrollTop = 0;
  box.showModal();
  boxOk.focus();
}

box.addEventListener('close', guarded(showNextReport));
boxOk.addEventListener('click', guarded(() => box.close()));
box.addEventListener('keydown', guarded((event) => {
  if (event.key === 'Enter' && !event.isComposing) {
    event.preventDefault();
    box.close();
  }
}));

// THE WARNING'S PAUSE. A refused input shows the warning; for the pause
// every input is dropped, then the core brings the texts back. A refusal
// made while a pause stands waits its own pause after it.

const pauses = [];
let pauseTimer = null;
let frozenTexts = null;
// The text before a composition, while one is under way (see onCompositionStart).
let composition = null;

function waitWarning(position, milliseconds) {
  pauses.push([position, milliseconds]);
  if (pauseTimer === null)
    nextPause();
}

function nextPause() {
  const next = pauses.shift();
  if (!next) {
    pauseTimer = null;
    frozenTexts = null;
    return;
  }
  const [position, milliseconds] = next;
  frozenTexts = shown.fields.map((field) => field.value);
  // A composition that ends during the pause ends unseen.
  composition = null;
  pauseTimer = setTimeout(() => {
    frozenTexts = null;
    try {
      // A refusal while finishing queues its own pause.
      guarded(core._quelmar_finish_guard)(position);
    } finally {
      nextPause();
    }
  }, milliseconds);
}

function dropDuringPause(event) {
  if (pauseTimer === null)
    return;
  if (event.type === 'input' && frozenTexts) {
    // Only an input method's text gets here, which cannot be cancelled.
    const position = shown.fields.indexOf(event.target);
    if (position >= 0)
      event.target.value = frozenTexts[position];
  }
  if (event.cancelable)
    event.preventDefault();
  event.stopImmediatePropagation();
}

for (const type of ['keydown', 'keypress', 'keyup', 'beforeinput', 'input', 'paste', 'cut', 'drop', 'dragstart',
                    'mousedown', 'mouseup', 'click', 'dblclick', 'auxclick', 'contextmenu', 'pointerdown',
                    'pointerup', 'touchstart', 'touchend', 'compositionstart', 'compositionend'])
  window.addEventListener(type, guarded(dropDuringPause), { capture: true, passive: false });

// WHAT THE CORE CALLS (Module.page)

// The fonts the core's layout measures with (prepareFonts).
let measuring = null;

const announcement = document.getElementById('Announcement');
let announceTimer = null;

const page = {
  fieldText: (position) => shown.fields[position].value,
  setFieldText: (position, text) => { shown.fields[position].value = text; },
  unitChecked: (button) => shown.unitButtons[button].checked,
  setUnitCaption: (result, text) => { shown.unitCaptions[result].textContent = text; },
  showWarning: (visible) => { shown.alert.hidden = !visible; },
  waitWarning,
  report,
  textWidth: (text, font) => QuelmarWindow.textWidth(measuring, font, text),
  // Emptied first, so that the same results are announced again.
  announce: (text) => {
    announcement.textContent = '';
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => { announcement.textContent = text; }, 100);
  },
  ...QuelmarSweep.coreCalls,
};

// INPUT FIELDS

function filtered(text) {
  return core.callWithText(core._quelmar_filter, text, true);
}

function fieldChanged(field) {
  core._quelmar_field_changed(shown.fields.indexOf(field));
}

// Puts the filtered text where the typed one would have gone. Through the
// editing command where there is one, so that undo keeps working; its own
// 'input' then runs the change handler.
function insertFiltered(field, text) {
  if (text === '')
    return;
  if (document.execCommand && document.execCommand('insertText', false, text))
    return;
  field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
  fieldChanged(field);
}

// A character typed on a keyboard; shortcuts pass. Enter and Escape start nothing.
function onKeyDown(event) {
  if (event.isComposing)
    return;
  if (event.key === 'Enter' || event.key === 'Escape') {
    event.preventDefault();
    return;
  }
  if (event.ctrlKey || event.metaKey || event.altKey || [...event.key].length !== 1)
    return;
  const kept = filtered(event.key);
  if (kept !== event.key) {
    event.preventDefault();
    insertFiltered(event.currentTarget, kept);
  }
}

// Text that would be inserted, from any keyboard, a phone's included.
// Paste, drop, cut and undo pass unfiltered: the range guard judges them.
function onBeforeInput(event) {
  if (event.inputType !== 'insertText' && event.inputType !== 'insertCompositionText')
    return;
  if (event.data === null || !event.cancelable)
    return;
  const kept = filtered(event.data);
  if (kept !== event.data) {
    event.preventDefault();
    insertFiltered(event.currentTarget, kept);
  }
}

// An input method's text cannot be cancelled while it is composed: it is
// filtered once committed, and judged then.
function onCompositionStart(event) {
  const field = event.currentTarget;
  composition = { value: field.value, start: field.selectionStart, end: field.selectionEnd };
}

function onCompositionEnd(event) {
  const field = event.currentTarget;
  const before = composition;
  composition = null;
  if (before) {
    const committed = event.data || '';
    const kept = filtered(committed);
    if (kept !== committed) {
      field.value = before.value.slice(0, before.start) + kept + before.value.slice(before.end);
      const caret = before.start + kept.length;
      field.setSelectionRange(caret, caret);
    }
  }
  fieldChanged(field);
}

function onInput(event) {
  if (event.isComposing || composition)
    return;
  fieldChanged(event.currentTarget);
}

// Tab from the last control goes to the first, Shift+Tab from the first to
// the last, as in the window: the focus cycles within it.
function cycleFocus(event) {
  if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey)
    return;
  const order = shown.description.focusOrder;
  const from = event.shiftKey ? order[0] : order[order.length - 1];
  const to = document.getElementById(event.shiftKey ? order[order.length - 1] : order[0]);
  if (event.target.id !== from)
    return;
  event.preventDefault();
  to.focus();
  // A field entered by keyboard has its whole text selected.
  if (to.select)
    to.select();
}

// START

// The browser's own answer, confirmed after the start (confirmDecimalMark):
// the first number format of a page takes tens of milliseconds.
function regionalDecimalMark() {
  return core.callWithText(core._quelmar_regional_decimal_mark, navigator.language || '', true);
}

function browserDecimalMark(locale = navigator.language) {
  try {
    const part = new Intl.NumberFormat(locale).formatToParts(1.5).find((p) => p.type === 'decimal');
    return part ? part.value : '';
  } catch (error) {
    // The core's own default stands in.
    console.warn(error);
    return '';
  }
}

function loadDecimalMark(separator) {
  core.callWithText(core._quelmar_load_decimal_mark, separator, false);
}

function pagePath() {
  try {
    return decodeURIComponent(location.pathname);
  } catch {
    return location.pathname;
  }
}

let scaleDensity = 1;

function fit() {
  const width = shown.description.window.width * scaleDensity;
  const available = document.documentElement.clientWidth;
  // A narrow screen takes the whole window scaled down, proportions kept.
  const scale = width > available ? scaleDensity * available / width : scaleDensity;
  QuelmarWindow.scale(shown, scale);
}

function bindEvents() {
  for (const field of shown.fields) {
    if (field.readOnly) {
      // Enter in a result field starts nothing either.
      field.addEventListener('keydown', guarded((event) => {
        if (event.key === 'Enter')
          event.preventDefault();
      }));
      continue;
    }
    field.addEventListener('keydown', guarded(onKeyDown));
    field.addEventListener('beforeinput', guarded(onBeforeInput));
    field.addEventListener('compositionstart', guarded(onCompositionStart));
    field.addEventListener('compositionend', guarded(onCompositionEnd));
    field.addEventListener('input', guarded(onInput));
  }
  // A unit button runs its handler when it becomes checked, by click or arrow key.
  shown.unitButtons.forEach((button, index) => {
    button.addEventListener('change', guarded(() => {
      if (button.checked)
        core._quelmar_select_unit(index);
    }));
    button.addEventListener('keydown', guarded(moveInGroup));
  });
  shown.button.addEventListener('click', guarded(() => core._quelmar_calculate()));
  shown.root.addEventListener('keydown', guarded(cycleFocus));
  window.addEventListener('languagechange', guarded(languageChanged));
  window.addEventListener('resize', guarded(fit));
  bindSweepFiles();
}

// Sweep files dropped on a frequency field or opened there with Ctrl+O.
function bindSweepFiles() {
  QuelmarSweep.bind({
    core, shown, guarded, fieldChanged,
    paused: () => pauseTimer !== null,
    report: (text) => report(core.takeText(core._quelmar_title), text),
    failed: (error) => {
      console.error(error);
      reportUnexpected();
    },
    announce: page.announce,
  });
}

// The arrow keys move round a unit group, from its last button to its first and back, as on the
// desktop. Chromium and Firefox do so themselves, WebKit stops at the ends (WebKitGTK 2.50).
const kArrowSteps = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

function moveInGroup(event) {
  const step = kArrowSteps[event.key];
  if (!step || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)
    return;
  event.preventDefault();
  const group = shown.unitButtons.filter((button) => button.name === event.target.name);
  const next = group[(group.indexOf(event.target) + step + group.length) % group.length];
  next.focus();
  if (!next.checked) {
    next.checked = true;
    next.dispatchEvent(new Event('change', { bubbles: true }));
  }
}

// LANGUAGE: ?lang=CODE, else the browser's languages; the core chooses.

function browserLanguages() {
  return navigator.languages && navigator.languages.length ? [...navigator.languages] : [navigator.language];
}

// The languages as the page asks for them: ?lang=CODE, else the browser's.
function userLanguages() {
  const asked = new URLSearchParams(location.search).get('lang');
  return asked ? [asked] : browserLanguages();
}

// The core's language and the window's fonts, before anything is measured:
// the fallbacks of the fonts follow the document's language, so it is set
// first; the measuring then uses these fonts.
function prepareFonts() {
  const fonts = JSON.parse(core.takeText(core._quelmar_fonts));
  document.documentElement.lang = fonts.language;
  measuring = fonts;
  return fonts;
}

// The window in the core's language, laid out with the fonts prepareFonts gave.
function describe() {
  return JSON.parse(core.takeText(core._quelmar_description));
}

// The explicit ?lang= first (an empty line when none), then the browser's.
function chooseLanguage() {
  const asked = new URLSearchParams(location.search).get('lang') || '';
  core.callWithText(core._quelmar_choose_language, [asked, ...browserLanguages()].join('\n'), false);
}

// The texts the page keeps for a failure of the core itself, and the failure box's button.
function keepFailureTexts(description) {
  unexpected = [core.takeText(core._quelmar_title),
                core.callWithText(core._quelmar_report_text, description.unexpectedFailure, true)];
  boxOk.textContent = description.ok;
}

function languageChanged() {
  loadDecimalMark(browserDecimalMark());
  chooseLanguage();
  prepareFonts();
  const description = describe();
  QuelmarWindow.retext(shown, description);
  QuelmarWindow.place(description.style);
  QuelmarSweep.retext();
  keepFailureTexts(description);
  fit();
}

// The mark the start took, and the field texts it showed with it.
let startMark = null;
let startTexts = null;
let startLocale = null;

async function start(module) {
  core = module;
  startLocale = navigator.language;
  startMark = regionalDecimalMark() || browserDecimalMark();
  loadDecimalMark(startMark);
  chooseLanguage();
  // The fonts first: the layout measures the labels' words with them, and
  // the density rule the window font's line. Without them, the system's
  // faces stand in.
  const fonts = prepareFonts();
  if (document.fonts) {
    try {
      await Promise.all(QuelmarWindow.fontsToLoad(fonts).map((font) => document.fonts.load(font)));
    } catch (error) {
      console.warn(error);
    }
  }
  const description = describe();
  QuelmarWindow.place(description.style);
  shown = QuelmarWindow.attach(description, document.querySelector('main.window'));
  QuelmarWindow.applyColours(description, (colour, background) => {
    const pack = (rgb) => rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    const readable = core._quelmar_readable_colour(pack(colour), pack(background));
    return [readable >> 16 & 0xFF, readable >> 8 & 0xFF, readable & 0xFF];
  });
  core.callWithText(core._quelmar_start, pagePath(), false);
  keepFailureTexts(description);
  show(description);
}

function show(description) {
  scaleDensity = QuelmarWindow.density(description);
  fit();
  shown.root.classList.add('placed');
  bindEvents();
  const first = document.getElementById(description.focusOrder[0]);
  first.focus();
  first.select();
  startTexts = shown.fields.map((field) => field.value);
  performance.mark('quelmar-ready');
  document.documentElement.dataset.ready = 'true';
}

// Where the browser's number format says another mark than the conventions
// the start went by, it counts from now on, as a change of the settings
// would; texts still as the start showed them are shown again with it.
function confirmDecimalMark() {
  // A change of the language meanwhile has read the browser's mark already.
  if (navigator.language !== startLocale)
    return;
  const separator = browserDecimalMark(startLocale);
  if (separator === startMark)
    return;
  loadDecimalMark(separator);
  if (shown.fields.some((field, position) => field.value !== startTexts[position]))
    return;
  for (const c of describe().controls) {
    if (c.textPosition !== null)
      shown.fields[c.textPosition].value = c.caption;
  }
  core.callWithText(core._quelmar_start, pagePath(), false);
}

// Instead of an empty page: the core did not load (no WebAssembly, a broken
// download) or the window could not be built. The message in the user's
// language comes from a file that the build wrote from the core's texts;
// without it, the page's German one stays.
async function cannotStart(error) {
  console.error(error);
  document.querySelector('main.window').hidden = true;
  const message = document.getElementById('CannotStart');
  message.hidden = false;
  document.documentElement.dataset.failed = 'true';
  try {
    const response = await fetch('quelmar_cannot_start.json');
    const matching = await response.json();
    const tag = fallbackLanguage(userLanguages(), matching);
    message.textContent = matching.languages.find((language) => language.tag === tag).text;
    document.documentElement.lang = tag;
  } catch (failure) {
    console.warn(failure);
  }
  document.documentElement.dataset.failedMessage = 'true';
}

// A language code taken apart as the core does (text/language.cpp), the
// core's own way of reading the user's codes: "zh_TW.UTF-8@euro" ->
// {language: 'zh', script: '', region: 'tw'}. Outside ASCII the core sees '?'.
function parseTag(code) {
  const tag = { language: '', script: '', region: '' };
  // By UTF-16 unit, as the core gets the codes.
  const ascii = code.split('').map((c) => (c.charCodeAt(0) < 0x80 ? c.replace(/[A-Z]/, (u) => u.toLowerCase()) : '?'));
  ascii.join('').split(/[.@]/)[0].split(/[-_]/).forEach((part, index) => {
    if (index === 0)
      tag.language = part;
    else if (part.length === 4 && !tag.script && !tag.region)
      tag.script = part;
    else if ((part.length === 2 || part.length === 3) && !tag.region)
      tag.region = part;
  });
  return tag;
}

// The core's language choice (ChooseLanguage) for when the core cannot run,
// over the languages and the Traditional Chinese rule that the build wrote
// from the core (`matching`, web/glue/cannot_start_texts.cpp). Gives the
// chosen language's tag. A test holds it to the core's choice
// (tests/web/page/scenarios.py, fallback_language).
export function fallbackLanguage(codes, matching) {
  const ours = matching.languages.map((language) => ({ tag: language.tag, ...parseTag(language.tag) }));
  const traditional = matching.traditionalChinese;
  let deferred = null;
  for (const code of codes) {
    const wanted = parseTag(code);
    const sameLanguage = ours.filter((tag) => tag.language === wanted.language);
    const best = sameLanguage.find((tag) => tag.region === wanted.region) || sameLanguage[0];
    if (!best)
      continue;
    const isTraditional = wanted.language === 'zh' &&
      (wanted.script ? wanted.script === traditional.script : traditional.regions.includes(wanted.region));
    // Simplified characters are readable to a reader of Traditional, but any other language the
    // user named reads better.
    if (!isTraditional)
      return best.tag;
    deferred = deferred || best.tag;
  }
  return deferred || ours[0].tag;
}

// The scalable icon and the web manifest, whose scalable icon the browser
// reads for installing: Chromium draws an SVG icon in a document of its own,
// on the page's thread, some 30 ms each time.
function linkIconAndManifest() {
  const link = (rel, href, attributes) => {
    const element = document.createElement('link');
    element.rel = rel;
    element.href = href;
    for (const [name, value] of Object.entries(attributes))
      element.setAttribute(name, value);
    document.head.append(element);
  };
  link('icon', 'icons/quelmar.svg', { sizes: 'any', type: 'image/svg+xml' });
  link('manifest', 'manifest.webmanifest', {});
}

function registerServiceWorker() {
  if (!('serviceWorker' in navigator))
    return;
  // Offline use is a bonus: a page that cannot register works on without it.
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));
}

// The core's code is fetched and compiled from the first moment, while the
// core's script loads.
function compileCore() {
  const address = new URL('quelmar_core.wasm', import.meta.url);
  const download = () => fetch(address, { credentials: 'same-origin' });
  const whole = () => download().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
  if (!WebAssembly.compileStreaming)
    return whole();
  // A server that does not call it application/wasm gets the slower way.
  return WebAssembly.compileStreaming(download()).catch((error) => {
    console.warn(error);
    return whole();
  });
}

function loadCore() {
  const compiled = compileCore();
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance), reject);
      return {};
    };
    import('./quelmar_core.js').then((module) => module.default({ page, instantiateWasm })).then(resolve, reject);
  });
}

// The style sheet's faces load meanwhile too: the hidden warning's would
// otherwise wait for the layout to ask for it. A face that does not load
// leaves the system's in its place; the console says which.
function loadFaces() {
  if (document.fonts)
    document.fonts.forEach((face) => face.load().catch((error) => console.warn(`face ${face.family} did not load`, error)));
}

const loading = typeof WebAssembly === 'object'
  ? loadCore()
  : Promise.reject(new Error('this browser runs no WebAssembly'));
loadFaces();
// What the window does not need comes once it is ready (or cannot start): the
// service worker's first install downloads every file of the site, and the
// icons take the page's thread.
// The mark is confirmed after the window's first frame, which it would hold up.
const afterFrame = (task) => requestAnimationFrame(() => setTimeout(task, 0));
loading.then(start).then(() => afterFrame(guarded(confirmDecimalMark)), cannotStart).finally(() => {
  linkIconAndManifest();
  registerServiceWorker();
});
