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

// The same window in another language: its texts (the page's fit() then
// applies the places and sizes).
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
    // In a box of its own, so that each measure lays out only the probe.
    const box = document.createElement('div');
    box.className = 'measure-box';
    box.setAttribute('aria-hidden', 'true');
    probe = document.createElement('span');
    probe.className = 'measure';
    box.append(probe);
    document.body.append(box);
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
