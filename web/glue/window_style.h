#pragma once

#include <string>

#include "form/window_layout.h"

namespace quelmar {

// The page's style for a placement: one rule per element of the window's
// markup (web/glue/window_markup.h), found by its id, with its place, size
// and font. Every length is multiplied by the custom property --scale, which
// the page's script sets for the user's font size and a narrow screen; where
// no script runs it is 1, the designed size. A label sizes itself to its
// caption, so its rule gives no width.
//   WindowStyle(DesignedLayout()) ->
//     "#Quelmar{width:calc(468px*var(--scale,1));height:calc(397px*var(--scale,1));font:...}\n"
//     "#Label1{left:calc(8px*var(--scale,1));...}\n..."
std::string WindowStyle(const WindowLayout& layout);

// A font as CSS at its designed size; where the face lacks a script
// (Chinese, Japanese), the page's stand-ins for it (quelmar.css, by the
// document's language), then the generic family.
//   CssFont(kWarningFont) -> "bold 16px \"Times New Roman\", var(--script-serif), serif"
std::string CssFont(const FontDescription& font);

// The German window in its designed faces, where every caption fits the
// room designed for it: the placement of a page without script (the
// benchmark's floor page), where nothing can be measured. Only in German.
WindowLayout DesignedLayout();

}  // namespace quelmar
