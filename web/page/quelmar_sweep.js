// A network analyser's sweep file (Touchstone) given to a frequency field:
// dropped on it, or chosen in the file dialog that Ctrl+O opens there. The
// page only reads the file; the core decides what it gives (web/glue/sweep_file.cpp),
// and the field is filled as the user would fill it: the unit button, then
// the text, each through its usual handler.

// What the page lends: the core, the elements, the field's change handler,
// whether the warning's pause stands, the failure box and the live region.
let page = null;
// The hidden file input that stands for the file dialog, and the field it was opened from.
let chooser = null;
let chosenFor = null;
// The bytes read, while the core copies them in (sweepBytes), and what the
// core answered, applied once its call has returned.
let pending = null;
let answer = null;

const kDescriptionId = 'SweepShortcut';

function fields() {
  return page.shown.fields.filter((field, position) => page.core._quelmar_sweep_field(position));
}

function hasFile(event) {
  return event.dataTransfer !== null && [...event.dataTransfer.types].includes('Files');
}

// Reads at most what the core takes: a larger file is refused unread.
async function take(file, field) {
  const limit = page.core._quelmar_sweep_read_limit();
  const bytes = new Uint8Array(await file.slice(0, limit).arrayBuffer());
  const position = page.shown.fields.indexOf(field);
  // A warning that came up while the file was read drops it, as it drops every input.
  if (page.paused() || position < 0)
    return;
  pending = bytes;
  answer = null;
  try {
    page.core.callWithText((name, length) => page.core._quelmar_take_sweep_file(name, length, position, bytes.length),
                           file.name, false);
  } finally {
    pending = null;
  }
  const taken = answer;
  answer = null;
  if (taken)
    taken();
}

// As the user would: the unit, then the number, each through its own handler.
function fill(position, button, text, said) {
  const unit = page.shown.unitButtons[button];
  if (!unit.checked) {
    unit.checked = true;
    unit.dispatchEvent(new Event('change', { bubbles: true }));
  }
  const field = page.shown.fields[position];
  field.focus();
  if (field.value !== text) {
    field.value = text;
    page.fieldChanged(field);
  }
  page.announce(said);
}

// Text still drops into the field as the browser does it; a file is ours.
function onDragOver(event) {
  if (!hasFile(event))
    return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
}

function onDrop(event) {
  if (!hasFile(event))
    return;
  // Not even several files may open in the page's place.
  event.preventDefault();
  const files = event.dataTransfer.files;
  if (files.length === 1)
    take(files[0], event.currentTarget).catch(page.failed);
}

// Ctrl+O opens the file dialog instead of the browser's own.
function onKeyDown(event) {
  if ((event.key !== 'o' && event.key !== 'O') || !(event.ctrlKey || event.metaKey) || event.altKey ||
      event.shiftKey || event.isComposing)
    return;
  event.preventDefault();
  chosenFor = event.currentTarget;
  chooser.click();
}

function onChosen() {
  const file = chooser.files[0];
  const field = chosenFor;
  // Cleared, so that the same file chosen again is taken again.
  chooser.value = '';
  if (file && field)
    take(file, field).catch(page.failed);
}

function describe() {
  document.getElementById(kDescriptionId).textContent = page.core.takeText(page.core._quelmar_sweep_shortcut);
}

// What the core calls (Module.page).
export const coreCalls = {
  sweepBytes: (target) => { target.set(pending); },
  sweepFilled: (position, button, text, said) => { answer = () => fill(position, button, text, said); },
  sweepRefused: (text) => { answer = () => page.report(text); },
};

// `lent`: { core, shown, guarded, fieldChanged, paused, report(text), failed(error), announce(text) }.
export function bind(lent) {
  page = lent;
  chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.id = 'SweepFile';
  chooser.hidden = true;
  chooser.accept = page.core.takeText(page.core._quelmar_sweep_patterns).split(' ')
    .map((pattern) => pattern.replace(/^\*/, '')).join(',');
  chooser.addEventListener('change', page.guarded(onChosen));
  const description = document.createElement('span');
  description.id = kDescriptionId;
  description.hidden = true;
  document.body.append(chooser, description);
  describe();
  for (const field of fields()) {
    const describedBy = field.getAttribute('aria-describedby');
    field.setAttribute('aria-describedby', describedBy ? `${describedBy} ${kDescriptionId}` : kDescriptionId);
    field.addEventListener('dragenter', page.guarded(onDragOver));
    field.addEventListener('dragover', page.guarded(onDragOver));
    field.addEventListener('drop', page.guarded(onDrop));
    field.addEventListener('keydown', page.guarded(onKeyDown));
  }
}

// The description in the page's new language.
export function retext() {
  describe();
}
