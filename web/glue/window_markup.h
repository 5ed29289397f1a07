#pragma once

#include <string>

namespace quelmar {

// The window's elements as HTML, in the current language, as the page's
// script finds them (quelmar_window.js, attach): every control's element has
// the control's name as its id; the document's order is the order of Tab,
// each field's label before it and each result's unit after it; each radio
// button stands in a label with its caption. `placed` adds each control's
// place, size and font at the designed size as style attributes, and shows
// the window: for a page without script (the benchmark's floor page). The
// page itself places the controls from its script, and its Content Security
// Policy allows no style attributes.
std::string WindowMarkup(bool placed);

}  // namespace quelmar
