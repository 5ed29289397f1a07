// The window's elements, as the core's description of the window has them:
// every control's element has the control's name as its id, stands where the
// description places it, and is named for screen readers as the description
// says. Nothing of the description is repeated here.

// The texts of the language: captions and names for screen readers. What
// the window shows as its state (the fields' texts, the units of the
// results) is set once, by attach.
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

// Finds the controls' elements, which the page has from its build
// (web/glue/window_markup.h), and puts in the texts of the language and the
// state the window starts with. Gives the elements: by name, the fields by
// text position, the unit buttons by index, the unit captions by their
// result's position, the alert and the button.
export function attach(description, root) {
  const built = { description, root, byName: {}, boxes: {}, fields: [], unitButtons: [], unitCaptions: [],
                  alert: null, button: null };
  const controls = new Map(description.controls.map((c) => [c.name, c]));
  for (const c of description.controls) {
    const element = document.getElementById(c.name);
    if (!element || !root.contains(element))
      throw new Error(`the page has no element for ${c.name}`);
    built.byName[c.name] = element;
    built.boxes[c.name] = c.kind === 'radio' ? element.parentElement : element;
    if (c.textPosition !== null) {
      built.fields[c.textPosition] = element;
      element.value = c.caption;
    }
    if (c.unitButton !== null) {
      built.unitButtons[c.unitButton] = element;
      element.checked = c.checked;
    }
    if (c.alert)
      built.alert = element;
    if (c.kind === 'button')
      built.button = element;
    if (c.unitOf) {
      built.unitCaptions[controls.get(c.unitOf).textPosition] = element;
      element.textContent = c.caption;
    }
  }
  root.id = description.window.name;
  setTexts(built, description);
  return built;
}

// The same window in another language, or placed anew: its texts (the
// page then places it).
export function retext(built, description) {
  built.description = description;
  setTexts(built, description);
}

// LAYOUT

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
    // In a box of its own, so that each measure lays out only the probe.
    const box = document.createElement('div');
    box.className = 'measure-box';
    box.setAttribute('aria-hidden', 'true');
    probe = document.createElement('span');
    probe.className = 'measure';
    box.append(probe);
    document.body.append(box);
  }
  probe.style.font = fonts.fonts[fontName].css;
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

// The heights of a line of the window font, as designed and at the size
// that the user's choice gives it, laid out once.
function measuredLineHeights(font) {
  const probes = [null, `${font.pixelHeight / kDefaultFontSize}rem`].map((size) => {
    const line = document.createElement('span');
    line.textContent = 'Resonanzfrequenz';
    line.style.font = font.css;
    if (size)
      line.style.fontSize = size;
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
  const [designed, chosen] = measuredLineHeights(description.fonts.window);
  return designed > 0 && chosen > 0 ? chosen / designed : 1;
}

// The placement the core gives as style (web/glue/window_style.h). The
// page's policy allows no style in the page, but a sheet of the script's own.
let placement = null;

export function place(style) {
  if (!placement) {
    placement = new CSSStyleSheet();
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, placement];
  }
  placement.replaceSync(style);
}

// Every length of the placement is multiplied by --scale.
export function scale(built, factor) {
  built.root.style.setProperty('--scale', String(factor));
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
