#pragma once

#include <string>

namespace quelmar {

// The window's elements as HTML, in the current language, as the page's
// script finds them (quelmar_window.js, attach): every control's element has
// the control's name as its id (a radio button's box the name and "Box"); the
// document's order is the order of Tab, each field's label before it and each
// result's unit after it; each radio button stands in a label with its
// caption. Their places come from the page's style (web/glue/window_style.h).
// `placed` shows the window at once: for a page without script (the
// benchmark's floor page); the page's script shows it once it is ready.
std::string WindowMarkup(bool placed);

}  // namespace quelmar
