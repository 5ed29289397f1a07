// The page's behaviour: starts the core, hands it every event of the window,
// and gives it what the desktop's platform gives: the failure box, the
// warning's pause, the decimal mark of the browser's language.
'use strict';

(function () {
  var core = null;    // the WebAssembly module
  var window_ = null; // the elements (QuelmarWindow.build)
  var unexpected = '';

  // Every handler runs through here: whatever the page's own script throws
  // is reported like a failure of the core, and never reaches the console.
  function guarded(handler) {
    return function () {
      try {
        return handler.apply(this, arguments);
      } catch (error) {
        reportUnexpected();
      }
    };
  }

  function reportUnexpected() {
    try {
      core._quelmar_report_unexpected();
    } catch (error) {
      // Without the core there is no title rule: the window's caption stands in.
      report(document.title, unexpected);
    }
  }

  // THE FAILURE BOX: one at a time, modal; Return or its button closes it,
  // and the focus goes back to where it was.

  var reports = [];
  var returnFocus = null;
  var box = document.getElementById('FailureBox');
  var boxCaption = document.getElementById('FailureCaption');
  var boxText = document.getElementById('FailureText');
  var boxOk = document.getElementById('FailureOk');

  function report(caption, text) {
    reports.push([caption, text]);
    if (!box.open)
      showNextReport();
  }

  function showNextReport() {
    var next = reports.shift();
    if (!next) {
      var target = returnFocus;
      returnFocus = null;
      if (target && target.isConnected)
        target.focus();
      return;
    }
    if (!returnFocus)
      returnFocus = document.activeElement;
    boxCaption.textContent = next[0];
    boxText.textContent = next[1];
    boxText.scrollTop = 0;
    box.showModal();
    boxOk.focus();
  }

  box.addEventListener('close', guarded(showNextReport));
  boxOk.addEventListener('click', guarded(function () { box.close(); }));
  box.addEventListener('keydown', guarded(function (event) {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      box.close();
    }
  }));

  // THE WARNING'S PAUSE. A refused input shows the warning; for the pause
  // every input is dropped, then the core brings the texts back. A refusal
  // made while a pause stands waits its own pause after it.

  var pauses = [];
  var pauseTimer = null;
  var frozenTexts = null;

  function waitWarning(position, milliseconds) {
    pauses.push([position, milliseconds]);
    if (pauseTimer === null)
      nextPause();
  }

  function nextPause() {
    var next = pauses.shift();
    if (!next) {
      pauseTimer = null;
      frozenTexts = null;
      return;
    }
    frozenTexts = window_.fields.map(function (field) { return field.value; });
    // A composition that ends during the pause ends unseen.
    composition = null;
    pauseTimer = setTimeout(function () {
      frozenTexts = null;
      try {
        // A refusal while finishing queues its own pause.
        guarded(core._quelmar_finish_guard)(next[0]);
      } finally {
        nextPause();
      }
    }, next[1]);
  }

  function dropDuringPause(event) {
    if (pauseTimer === null)
      return;
    if (event.type === 'input' && frozenTexts) {
      // Only an input method's text gets here, which cannot be cancelled.
      var position = window_.fields.indexOf(event.target);
      if (position >= 0)
        event.target.value = frozenTexts[position];
    }
    if (event.cancelable)
      event.preventDefault();
    event.stopImmediatePropagation();
  }

  ['keydown', 'keypress', 'keyup', 'beforeinput', 'input', 'paste', 'cut', 'drop', 'dragstart', 'mousedown',
   'mouseup', 'click', 'dblclick', 'auxclick', 'contextmenu', 'pointerdown', 'pointerup', 'touchstart',
   'touchend', 'compositionstart', 'compositionend'].forEach(function (type) {
    window.addEventListener(type, guarded(dropDuringPause), { capture: true, passive: false });
  });

  // WHAT THE CORE CALLS (Module.page)

  var announcement = document.getElementById('Announcement');
  var announceTimer = null;

  var page = {
    fieldText: function (position) { return window_.fields[position].value; },
    setFieldText: function (position, text) { window_.fields[position].value = text; },
    unitChecked: function (button) { return window_.unitButtons[button].checked; },
    setUnitCaption: function (result, text) { window_.unitCaptions[result].textContent = text; },
    showWarning: function (shown) { window_.byName.Label6.hidden = !shown; },
    waitWarning: waitWarning,
    report: report,
    // Emptied first, so that the same results are announced again.
    announce: function (text) {
      announcement.textContent = '';
      clearTimeout(announceTimer);
      announceTimer = setTimeout(function () { announcement.textContent = text; }, 100);
    },
  };

  // INPUT FIELDS

  function filtered(text) {
    return core.callWithText(core._quelmar_filter, text, true);
  }

  function fieldChanged(field) {
    core._quelmar_field_changed(window_.fields.indexOf(field));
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
    var kept = filtered(event.key);
    if (kept !== event.key) {
      event.preventDefault();
      insertFiltered(this, kept);
    }
  }

  // Text that would be inserted, from any keyboard, a phone's included.
  // Paste, drop, cut and undo pass unfiltered: the range guard judges them.
  function onBeforeInput(event) {
    if (event.inputType !== 'insertText' && event.inputType !== 'insertCompositionText')
      return;
    if (event.data === null || !event.cancelable)
      return;
    var kept = filtered(event.data);
    if (kept !== event.data) {
      event.preventDefault();
      insertFiltered(this, kept);
    }
  }

  // An input method's text cannot be cancelled while it is composed: it is
  // filtered once committed, and judged then.
  var composition = null;

  function onCompositionStart() {
    composition = { value: this.value, start: this.selectionStart, end: this.selectionEnd };
  }

  function onCompositionEnd(event) {
    var before = composition;
    composition = null;
    if (before) {
      var committed = event.data || '';
      var kept = filtered(committed);
      if (kept !== committed) {
        this.value = before.value.slice(0, before.start) + kept + before.value.slice(before.end);
        var caret = before.start + kept.length;
        this.setSelectionRange(caret, caret);
      }
    }
    fieldChanged(this);
  }

  function onInput(event) {
    if (event.isComposing || composition)
      return;
    fieldChanged(this);
  }

  // Tab from the last control goes to the first, Shift+Tab from the first to
  // the last, as in the window: the focus cycles within it.
  function cycleFocus(event) {
    if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey)
      return;
    var order = window_.description.focusOrder;
    var from = event.shiftKey ? order[0] : order[order.length - 1];
    var to = document.getElementById(event.shiftKey ? order[order.length - 1] : order[0]);
    if (event.target.id !== from)
      return;
    event.preventDefault();
    to.focus();
    // A field entered by keyboard has its whole text selected.
    if (to.select)
      to.select();
  }

  // START

  function browserDecimalMark() {
    try {
      var part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find(function (p) {
        return p.type === 'decimal';
      });
      return part ? part.value : '';
    } catch (error) {
      return '';
    }
  }

  function loadDecimalMark(separator) {
    core.callWithText(core._quelmar_load_decimal_mark, separator, false);
  }

  function pagePath() {
    try {
      return decodeURIComponent(location.pathname);
    } catch (error) {
      return location.pathname;
    }
  }

  var scaleDensity = 1;

  function fit() {
    var width = window_.description.window.width * scaleDensity;
    var available = document.documentElement.clientWidth;
    // A narrow screen takes the whole window scaled down, proportions kept.
    var scale = width > available ? scaleDensity * available / width : scaleDensity;
    QuelmarWindow.layout(window_, scale);
  }

  function bindEvents() {
    window_.fields.forEach(function (field) {
      if (field.readOnly)
        return;
      field.addEventListener('keydown', guarded(onKeyDown));
      field.addEventListener('beforeinput', guarded(onBeforeInput));
      field.addEventListener('compositionstart', guarded(onCompositionStart));
      field.addEventListener('compositionend', guarded(onCompositionEnd));
      field.addEventListener('input', guarded(onInput));
    });
    window_.fields.forEach(function (field) {
      if (!field.readOnly)
        return;
      // Enter in a result field starts nothing either.
      field.addEventListener('keydown', guarded(function (event) {
        if (event.key === 'Enter')
          event.preventDefault();
      }));
    });
    // A unit button runs its handler when it becomes checked, by click or arrow key.
    window_.unitButtons.forEach(function (button, index) {
      button.addEventListener('change', guarded(function () {
        if (button.checked)
          core._quelmar_select_unit(index);
      }));
    });
    window_.byName.Button1.addEventListener('click', guarded(function () { core._quelmar_calculate(); }));
    window_.root.addEventListener('keydown', guarded(cycleFocus));
    window.addEventListener('languagechange', guarded(function () { loadDecimalMark(browserDecimalMark()); }));
    window.addEventListener('resize', guarded(fit));
  }

  function start(module, separator) {
    core = module;
    loadDecimalMark(separator);
    var description = JSON.parse(core.takeText(core._quelmar_description));
    unexpected = description.unexpectedFailure + '.';
    window_ = QuelmarWindow.build(description, document.querySelector('main.window'));
    QuelmarWindow.applyColours(description, function (colour, background) {
      var pack = function (rgb) { return rgb[0] << 16 | rgb[1] << 8 | rgb[2]; };
      var readable = core._quelmar_readable_colour(pack(colour), pack(background));
      return [readable >> 16 & 0xFF, readable >> 8 & 0xFF, readable & 0xFF];
    });
    core.callWithText(core._quelmar_start, pagePath(), false);
    // The window font first, so that the density rule measures it.
    var font = QuelmarWindow.windowFont(description);
    var fontLoaded = document.fonts ? document.fonts.load(font) : Promise.resolve();
    return fontLoaded.catch(function () {}).then(guarded(function () { show(description); }));
  }

  function show(description) {
    scaleDensity = QuelmarWindow.density(description);
    fit();
    window_.root.classList.add('placed');
    bindEvents();
    var first = document.getElementById(description.focusOrder[0]);
    first.focus();
    first.select();
    performance.mark('quelmar-ready');
    document.documentElement.dataset.ready = 'true';
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator))
      return;
    // Offline use is a bonus: a page that cannot register works on without it.
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  var loading = createQuelmarCore({ page: page });
  // The browser's number format takes a while the first time: it is read
  // while the core compiles.
  var separator = browserDecimalMark();
  loading
    .then(function (module) { return guarded(start)(module, separator); })
    .catch(function () {
      document.documentElement.dataset.failed = 'true';
    });
  registerServiceWorker();
})();
