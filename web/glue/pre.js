// Texts between the page and the core, as UTF-16 code units with their
// length: every unit crosses unchanged, lone surrogates and U+0000 included.

function quelmarText(pointer, length) {
  var units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length);
  var text = '';
  // In slices: fromCharCode takes its arguments on the stack.
  for (var start = 0; start < units.length; start += 8192)
    text += String.fromCharCode.apply(null, units.subarray(start, start + 8192));
  return text;
}

// A copy of `text` in the core's memory, which the core frees; its length
// goes to `lengthPointer`.
function quelmarAllocText(text, lengthPointer) {
  var pointer = _malloc(text.length * 2 + 2);
  for (var i = 0; i < text.length; ++i)
    HEAPU16[(pointer >> 1) + i] = text.charCodeAt(i);
  HEAPU16[(pointer >> 1) + text.length] = 0;
  HEAP32[lengthPointer >> 2] = text.length;
  return pointer;
}

// The page's way in: text in, text out (or a number), with the scratch
// memory handled here.
Module['callWithText'] = function (exported, text, returnsText) {
  var pointer = _malloc(text.length * 2 + 2);
  var lengthPointer = _malloc(4);
  try {
    for (var i = 0; i < text.length; ++i)
      HEAPU16[(pointer >> 1) + i] = text.charCodeAt(i);
    var result = exported(pointer, text.length, lengthPointer);
    return returnsText ? quelmarText(result, HEAP32[lengthPointer >> 2]) : result;
  } finally {
    _free(lengthPointer);
    _free(pointer);
  }
};

// A text that the core hands back with its length through a pointer.
Module['takeText'] = function (exported) {
  var lengthPointer = _malloc(4);
  try {
    var result = exported(lengthPointer);
    return quelmarText(result, HEAP32[lengthPointer >> 2]);
  } finally {
    _free(lengthPointer);
  }
};
