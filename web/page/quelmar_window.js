// The window's elements, built from the core's description of the window:
// every control's element has the control's name as its id, stands where the
// description places it, and is named for screen readers as the description
// says. Nothing of the description is repeated here.
'use strict';

var QuelmarWindow = (function () {
  // HTML for each kind of control.
  function createElement(control) {
    var element;
    switch (control.kind) {
      case 'label':
        element = document.createElement(control.labels ? 'label' : 'span');
        element.className = 'label';
        element.textContent = control.caption;
        if (control.labels) {
          element.htmlFor = control.labels;
          // The field carries the name without the leader dots, which are for the eye.
          element.setAttribute('aria-hidden', 'true');
        }
        if (control.alert) {
          element.setAttribute('role', 'alert');
          element.setAttribute('aria-label', control.accessibleName);
        }
        return element;
      case 'input':
      case 'result':
        element = document.createElement('input');
        element.type = 'text';
        element.className = control.kind;
        element.value = control.caption;
        element.autocomplete = 'off';
        element.spellcheck = false;
        element.setAttribute('autocapitalize', 'off');
        element.setAttribute('autocorrect', 'off');
        element.setAttribute('aria-label', control.accessibleName);
        if (control.kind === 'input') {
          // Phones open their keyboard for numbers.
          element.inputMode = 'decimal';
        } else {
          element.readOnly = true;
        }
        return element;
      case 'panel':
        element = document.createElement('fieldset');
        element.className = 'panel';
        var legend = document.createElement('legend');
        legend.className = 'visually-hidden';
        legend.textContent = control.accessibleName;
        element.appendChild(legend);
        return element;
      case 'radio':
        element = document.createElement('input');
        element.type = 'radio';
        element.name = control.panel;
        element.checked = control.checked;
        element.setAttribute('aria-label', control.accessibleName);
        return element;
      case 'button':
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'button';
        element.textContent = control.caption;
        return element;
    }
    throw new Error('unknown control kind ' + control.kind);
  }

  // A radio button stands in a label of its own, beside its caption.
  function wrapRadio(control, input) {
    var box = document.createElement('label');
    box.className = 'radio';
    box.appendChild(input);
    var caption = document.createElement('span');
    caption.textContent = control.caption;
    caption.setAttribute('aria-hidden', 'true');
    box.appendChild(caption);
    return box;
  }

  // Builds the controls into `root` in the order Tab visits them, so that the
  // document's order is the focus order; each label goes before the field it
  // names, each unit caption after its result, the rest first.
  function build(description, root) {
    var controls = {};
    description.controls.forEach(function (c) { controls[c.name] = c; });
    var window = { description: description, root: root, byName: {}, boxes: {}, fields: [], unitButtons: [],
                   unitCaptions: [] };
    var placed = {};

    function place(name) {
      if (placed[name])
        return;
      placed[name] = true;
      var control = controls[name];
      var element = createElement(control);
      element.id = control.name;
      if (!control.visible)
        element.hidden = true;
      var box = control.kind === 'radio' ? wrapRadio(control, element) : element;
      if (control.panel) {
        place(control.panel);
        window.byName[control.panel].appendChild(box);
      } else {
        root.appendChild(box);
      }
      window.byName[name] = element;
      window.boxes[name] = box;
      if (control.textPosition !== null)
        window.fields[control.textPosition] = element;
      if (control.unitButton !== null)
        window.unitButtons[control.unitButton] = element;
      if (control.font !== 'window')
        box.classList.add(control.font + '-colour');
    }

    description.controls.forEach(function (c) {
      if (c.kind === 'label' && !c.labels && !c.unitOf)
        place(c.name);
    });
    description.focusOrder.forEach(function (name) {
      description.controls.forEach(function (c) {
        if (c.labels === name)
          place(c.name);
      });
      place(name);
      description.controls.forEach(function (c) {
        if (c.unitOf === name)
          place(c.name);
      });
    });
    description.controls.forEach(function (c) { place(c.name); });

    description.controls.forEach(function (c) {
      if (c.unitOf) {
        var result = controls[c.unitOf];
        window.unitCaptions[result.textPosition] = window.byName[c.name];
        // A result is spoken with its unit.
        window.byName[c.unitOf].setAttribute('aria-describedby', c.name);
      }
    });
    root.id = description.window.name;
    document.title = description.window.caption;
    return window;
  }

  // LAYOUT

  function fontOf(description, name) {
    return description.fonts[name];
  }

  // `size` is a CSS length; by default the font's height scaled.
  function cssFont(font, scale, size) {
    var generic = /times/i.test(font.face) ? 'serif' : 'sans-serif';
    return (font.bold ? 'bold ' : '') + (size || font.pixelHeight * scale + 'px') + ' "' + font.face + '", ' + generic;
  }

  // CSS pixels are the same on every screen; what differs is the font size
  // that the user has chosen in the browser (16 px unless changed). The
  // density rule then compares the window font's line height at the size
  // that choice gives it with its line height as designed. (Browsers take
  // Tahoma's line from its typographic metrics, 10 px at 11 px, not the 13 px
  // that Windows measures, so the designed height is measured too.)
  var kDefaultFontSize = 16;

  function lineHeight(font) {
    var probe = document.createElement('span');
    probe.textContent = 'Resonanzfrequenz';
    probe.style.font = font;
    probe.style.position = 'absolute';
    probe.style.visibility = 'hidden';
    document.body.appendChild(probe);
    var height = probe.getBoundingClientRect().height;
    probe.remove();
    return height;
  }

  function density(description) {
    var font = fontOf(description, 'window');
    var designed = lineHeight(cssFont(font, 1));
    var chosen = lineHeight(cssFont(font, 1, font.pixelHeight / kDefaultFontSize + 'rem'));
    return designed > 0 && chosen > 0 ? chosen / designed : 1;
  }

  // Places every control, scaled by `scale`.
  function layout(window, scale) {
    var d = window.description;
    var px = function (value) { return value * scale + 'px'; };
    window.root.style.width = px(d.window.width);
    window.root.style.height = px(d.window.height);
    window.root.style.font = cssFont(fontOf(d, 'window'), scale);
    var lineHeight = d.designTextHeight;
    d.controls.forEach(function (c) {
      var box = window.boxes[c.name];
      var b = c.bounds;
      box.style.left = px(b[0]);
      box.style.top = px(b[1]);
      box.style.font = cssFont(fontOf(d, c.font), scale);
      if (c.kind === 'label') {
        // Labels size themselves to their caption.
        box.style.lineHeight = px(b[3]);
        return;
      }
      box.style.width = px(b[2]);
      box.style.height = px(b[3]);
      if (c.kind === 'result') {
        // Level with the label beside it, whose text starts at the top.
        box.style.lineHeight = px(lineHeight);
        box.style.paddingBottom = px(b[3] - lineHeight);
      } else if (c.kind === 'radio') {
        var indicator = window.byName[c.name];
        indicator.style.width = px(lineHeight);
        indicator.style.height = px(lineHeight);
        box.style.gap = px(4);
      }
    });
  }

  // COLOURS

  function parseColour(text) {
    var hex = text.trim().replace('#', '');
    return [0, 2, 4].map(function (i) { return parseInt(hex.substr(i, 2), 16); });
  }

  // The result and warning colours of both schemes, made readable on each
  // scheme's window colour by the core's rule (`readable`: colour and
  // background in, colour out, each as [red, green, blue]).
  function applyColours(description, readable) {
    var style = getComputedStyle(document.documentElement);
    ['light', 'dark'].forEach(function (scheme) {
      var background = parseColour(style.getPropertyValue('--window-' + scheme));
      ['result', 'warning'].forEach(function (role) {
        var rgb = readable(description.colours[role], background);
        document.documentElement.style.setProperty('--' + role + '-' + scheme, 'rgb(' + rgb.join(' ') + ')');
      });
    });
  }

  function windowFont(description) {
    return cssFont(fontOf(description, 'window'), 1);
  }

  return { build: build, windowFont: windowFont, density: density, layout: layout, applyColours: applyColours };
})();
