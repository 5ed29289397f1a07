// The window's elements, built from the core's description of the window:
// every control's element has the control's name as its id, stands where the
// description places it, and is named for screen readers as the description
// says. Nothing of the description is repeated here.

// HTML for each kind of control; its texts come from setTexts.
const creators = {
  label(control) {
    const element = document.createElement(control.labels ? 'label' : 'span');
    element.className = 'label';
    if (control.labels) {
      element.htmlFor = control.labels;
      // The field carries the name without the leader dots, which are for the eye.
      element.setAttribute('aria-hidden', 'true');
    }
    if (control.alert)
      element.setAttribute('role', 'alert');
    return element;
  },
  input(control) {
    const element = textField(control);
    // Phones open their keyboard for numbers.
    element.inputMode = 'decimal';
    return element;
  },
  result(control) {
    const element = textField(control);
    element.readOnly = true;
    return element;
  },
  panel() {
    const element = document.createElement('fieldset');
    element.className = 'panel';
    const legend = document.createElement('legend');
    legend.className = 'visually-hidden';
    element.append(legend);
    return element;
  },
  radio(control) {
    const element = document.createElement('input');
    element.type = 'radio';
    element.name = control.panel;
    element.checked = control.checked;
    return element;
  },
  button() {
    const element = document.createElement('button');
    element.type = 'button';
    element.className = 'button';
    return element;
  },
};

function textField(control) {
  const element = document.createElement('input');
  element.type = 'text';
  element.className = control.kind;
  element.value = control.caption;
  element.autocomplete = 'off';
  element.spellcheck = false;
  element.setAttribute('autocapitalize', 'off');
  element.setAttribute('autocorrect', 'off');
  return element;
}

function createElement(control) {
  const create = creators[control.kind];
  if (!create)
    throw new Error(`unknown control kind ${control.kind}`);
  return create(control);
}

// A radio button stands in a label of its own, beside its caption.
function wrapRadio(input) {
  const box = document.createElement('label');
  box.className = 'radio';
  const caption = document.createElement('span');
  caption.setAttribute('aria-hidden', 'true');
  box.append(input, caption);
  return box;
}

// The texts of the language: captions and names for screen readers. What
// the window shows as its state (the fields' texts, the units of the
// results) is set once, at build.
function setTexts(built, description) {
  for (const c of description.controls) {
    const element = built.byName[c.name];
    const box = built.boxes[c.name];
    if (c.accessibleName)
      element.setAttribute('aria-label', c.accessibleName);
    if (c.kind === 'panel')
      element.querySelector('legend').textContent = c.accessibleName;
    else if (c.kind === 'radio')
      box.lastChild.textContent = c.caption;
    else if ((c.kind === 'label' && !c.unitOf) || c.kind === 'button')
      element.textContent = c.caption;
  }
  document.documentElement.lang = description.language;
  document.title = description.window.caption;
}

// Builds the controls into `root` in the order Tab visits them, so that the
// document's order is the focus order; each label goes before the field it
// names, each unit caption after its result, the rest first. Gives the
// elements: by name, the fields by text position, the unit buttons by index,
// the unit captions by their result's position, the alert and the button.
export function build(description, root) {
  const controls = new Map(description.controls.map((c) => [c.name, c]));
  const built = { description, root, byName: {}, boxes: {}, fields: [], unitButtons: [], unitCaptions: [],
                  alert: null, button: null };

  function place(name) {
    if (built.byName[name])
      return;
    const control = controls.get(name);
    const element = createElement(control);
    element.id = control.name;
    if (!control.visible)
      element.hidden = true;
    const box = control.kind === 'radio' ? wrapRadio(element) : element;
    if (control.panel) {
      place(control.panel);
      built.byName[control.panel].append(box);
    } else {
      root.append(box);
    }
    built.byName[name] = element;
    built.boxes[name] = box;
    if (control.textPosition !== null)
      built.fields[control.textPosition] = element;
    if (control.unitButton !== null)
      built.unitButtons[control.unitButton] = element;
    if (control.alert)
      built.alert = element;
    if (control.kind === 'button')
      built.button = element;
    const colour = description.fonts[control.font].colour;
    if (colour !== 'system')
      box.classList.add(`${colour}-colour`);
  }

  for (const c of description.controls) {
    if (c.kind === 'label' && !c.labels && !c.unitOf)
      place(c.name);
  }
  for (const name of description.focusOrder) {
    for (const c of description.controls) {
      if (c.labels === name)
        place(c.name);
    }
    place(name);
    for (const c of description.controls) {
      if (c.unitOf === name)
        place(c.name);
    }
  }
  for (const c of description.controls)
    place(c.name);

  for (const c of description.controls) {
    if (c.unitOf) {
      built.unitCaptions[controls.get(c.unitOf).textPosition] = built.byName[c.name];
      built.byName[c.name].textContent = c.caption;
      // A result is spoken with its unit.
      built.byName[c.unitOf].setAttribute('aria-describedby', c.name);
    }
  }
  root.id = description.window.name;
  setTexts(built, description);
  return built;
}

// The same window in another language: its texts, places and sizes.
export function retext(built, description) {
  built.description = description;
  setTexts(built, description);
}

// LAYOUT

// `size` is a CSS length; by default the font's height scaled. Where the
// face lacks a script (Chinese, Japanese), the system's faces for it stand
// in (quelmar.css, by the document's language), then the generic family.
function cssFont(font, scale, size) {
  const generic = /times/i.test(font.face) ? 'serif' : 'sans-serif';
  return `${font.bold ? 'bold ' : ''}${size || `${font.pixelHeight * scale}px`} "${font.face}", ` +
         `var(--script-${generic}), ${generic}`;
}

// The fonts of the description, as the browser loads them (no fallbacks).
export function fontsToLoad(description) {
  return Object.values(description.fonts).map((font) =>
    `${font.bold ? 'bold ' : ''}${font.pixelHeight}px "${font.face}"`);
}

// How wide `text` is drawn in a font of `fonts` (the description's), in CSS
// pixels at the design size: measured on the page, as it will be drawn.
let probe = null;

export function textWidth(fonts, fontName, text) {
  if (!probe) {
    probe = document.createElement('span');
    probe.className = 'measure';
    probe.setAttribute('aria-hidden', 'true');
    document.body.append(probe);
  }
  probe.style.font = cssFont(fonts.fonts[fontName], 1);
  probe.textContent = text;
  return probe.getBoundingClientRect().width;
}

// CSS pixels are the same on every screen; what differs is the font size
// that the user has chosen in the browser (16 px unless changed). The
// density rule then compares the window font's line height at the size
// that choice gives it with its line height as designed. (Browsers take
// Tahoma's line from its typographic metrics, 10 px at 11 px, not the 13 px
// that Windows measures, so the designed height is measured too.)
const kDefaultFontSize = 16;

// The heights of a line of the window font in each of `fonts`, laid out once.
function measuredLineHeights(fonts) {
  const probes = fonts.map((font) => {
    const line = document.createElement('span');
    line.textContent = 'Resonanzfrequenz';
    line.style.font = font;
    line.style.position = 'absolute';
    line.style.visibility = 'hidden';
    return line;
  });
  document.body.append(...probes);
  const heights = probes.map((line) => line.getBoundingClientRect().height);
  probes.forEach((line) => line.remove());
  return heights;
}

export function density(description) {
  const font = description.fonts.window;
  const [designed, chosen] = measuredLineHeights([cssFont(font, 1),
                                                  cssFont(font, 1, `${font.pixelHeight / kDefaultFontSize}rem`)]);
  return designed > 0 && chosen > 0 ? chosen / designed : 1;
}

// Places every control, scaled by `scale`.
export function layout(built, scale) {
  const d = built.description;
  const px = (value) => `${value * scale}px`;
  built.root.style.width = px(d.window.width);
  built.root.style.height = px(d.window.height);
  built.root.style.font = cssFont(d.fonts.window, scale);
  const textHeight = d.designTextHeight;
  for (const c of d.controls) {
    const box = built.boxes[c.name];
    const [left, top, width, height] = c.bounds;
    box.style.left = px(left);
    box.style.top = px(top);
    box.style.font = cssFont(d.fonts[c.font], scale);
    if (c.kind === 'label') {
      // Labels size themselves to their caption.
      box.style.lineHeight = px(height);
      continue;
    }
    box.style.width = px(width);
    box.style.height = px(height);
    if (c.kind === 'result') {
      // Level with the label beside it, whose text starts at the top.
      box.style.lineHeight = px(textHeight);
      box.style.paddingBottom = px(height - textHeight);
    } else if (c.kind === 'radio') {
      const indicator = built.byName[c.name];
      indicator.style.width = px(textHeight);
      indicator.style.height = px(textHeight);
      box.style.gap = px(4);
    }
  }
}

// COLOURS

function parseColour(text) {
  const hex = text.trim().replace('#', '');
  return [0, 2, 4].map((i) => parseInt(hex.substring(i, i + 2), 16));
}

// The described colours of both schemes, made readable on each scheme's
// window colour by the core's rule (`readable`: colour and background in,
// colour out, each as [red, green, blue]), for the roles' classes to take.
export function applyColours(description, readable) {
  const style = getComputedStyle(document.documentElement);
  for (const scheme of ['light', 'dark']) {
    const background = parseColour(style.getPropertyValue(`--window-${scheme}`));
    for (const [role, colour] of Object.entries(description.colours)) {
      const rgb = readable(colour, background);
      document.documentElement.style.setProperty(`--${role}-${scheme}`, `rgb(${rgb.join(' ')})`);
    }
  }
}
