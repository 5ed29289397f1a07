#pragma once

#include <string>
#include <string_view>

#include "form/window_layout.h"

namespace quelmar {

// The name by which the page knows a font of the description: "window", "result" or "warning".
std::u16string_view FontName(const FontDescription* font);

// The window description laid out in the current language (places, sizes and
// captions measured by `measure`), its focus order and what the page needs
// besides (fonts, colours, the design text height, the language's tag, the
// failure box's button, the fall-back failure message) as one JSON object,
// whose texts and places the page gives the elements its build put in.
// Captions and accessible names are those of the moment: the initial texts
// carry the decimal mark in force.
//   {"window":{"name":"Quelmar","caption":"Quelmar","width":468,"height":397},
//    "controls":[{"name":"Label1","kind":"label",...},...],"focusOrder":["MaskEdit1",...],...}
std::u16string DescriptionJson(const TextMeasure& measure);

// What the page needs before it can measure: the current language's tag and
// the fonts, as in the description, without laying anything out.
//   {"language":"de","fonts":{"window":{"face":"Tahoma",...},...}}
std::u16string FontsJson();

}  // namespace quelmar
