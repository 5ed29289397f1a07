// Texts between the page and the core, as UTF-16 code units with their
// length: every unit crosses unchanged, lone surrogates and U+0000 included.

function quelmarText(pointer, length) {
  const units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length);
  let text = '';
  // In slices: fromCharCode takes its arguments on the stack.
  for (let start = 0; start < units.length; start += 8192)
    text += String.fromCharCode(...units.subarray(start, start + 8192));
  return text;
}

function quelmarWriteText(pointer, text) {
  for (let i = 0; i < text.length; ++i)
    HEAPU16[(pointer >> 1) + i] = text.charCodeAt(i);
  HEAPU16[(pointer >> 1) + text.length] = 0;
}

// Called from the core's EM_JS functions (web/glue/page.cpp).
/* exported quelmarAllocText */
// A copy of `text` in the core's memory, which the core frees; its length
// goes to `lengthPointer`. Null when the memory cannot grow: the core then
// fails as out of memory.
function quelmarAllocText(text, lengthPointer) {
  const pointer = _malloc(text.length * 2 + 2);
  if (pointer === 0)
    return 0;
  quelmarWriteText(pointer, text);
  HEAP32[lengthPointer >> 2] = text.length;
  return pointer;
}

// Scratch memory for one call from the page; the page reports its failure.
function quelmarScratch(bytes) {
  const pointer = _malloc(bytes);
  if (pointer === 0)
    throw new RangeError(`the core's memory cannot grow by ${bytes} bytes`);
  return pointer;
}

// The page's way in: text in, text out (or a number), with the scratch
// memory handled here.
Module['callWithText'] = (exported, text, returnsText) => {
  const pointer = quelmarScratch(text.length * 2 + 2);
  let lengthPointer = 0;
  try {
    lengthPointer = quelmarScratch(4);
    quelmarWriteText(pointer, text);
    const result = exported(pointer, text.length, lengthPointer);
    return returnsText ? quelmarText(result, HEAP32[lengthPointer >> 2]) : result;
  } finally {
    _free(lengthPointer);
    _free(pointer);
  }
};

// A text that the core hands back with its length through a pointer.
Module['takeText'] = (exported) => {
  const lengthPointer = quelmarScratch(4);
  try {
    return quelmarText(exported(lengthPointer), HEAP32[lengthPointer >> 2]);
  } finally {
    _free(lengthPointer);
  }
};
