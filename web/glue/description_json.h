#pragma once

#include <string>
#include <string_view>

#include "form/window_layout.h"

namespace quelmar {

// The name by which the page knows a font of the description: "window", "result" or "warning".
std::u16string_view FontName(const FontDescription* font);

// The window description as `layout` places it in the current language (its
// captions, and its places as the page's style: web/glue/window_style.h),
// its focus order and what the page needs besides (fonts, colours, the
// language's tag, the failure box's button, the fall-back failure message)
// as one JSON object, whose texts the page gives the elements its build put
// in. Captions and accessible names are those of the moment: the initial
// texts carry the decimal mark in force.
//   {"window":{"name":"Quelmar","caption":"Quelmar","width":468,"height":397},
//    "controls":[{"name":"Label1","kind":"label",...},...],"focusOrder":["MaskEdit1",...],
//    "style":"#Quelmar{...}\n...",...}
std::u16string DescriptionJson(const WindowLayout& layout);

// What the page needs before it can measure: the current language's tag and
// the fonts, as in the description, without laying anything out.
//   {"language":"de","fonts":{"window":{"face":"Tahoma",...,"css":"11px \"Tahoma\", ..."},...}}
std::u16string FontsJson();

}  // namespace quelmar
