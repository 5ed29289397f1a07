#pragma once

#include <string>

namespace quelmar {

// The window description, its focus order and what the page needs besides
// (fonts, colours, the design text height, the fall-back failure message) as
// one JSON object, from which the page builds its elements at start. Captions
// and accessible names are those of the moment: the initial texts carry the
// decimal mark in force.
//   {"window":{"name":"Quelmar","caption":"Quelmar","width":468,"height":397},
//    "controls":[{"name":"Label1","kind":"label",...},...],"focusOrder":["MaskEdit1",...],...}
std::u16string DescriptionJson();

}  // namespace quelmar
