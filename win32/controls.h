#pragma once

#include <functional>

#include <windows.h>

#include "form/window_description.h"
#include "form/window_layout.h"
#include "win32/scaling.h"

namespace quelmar {

// The Win32 controls of the description: STATIC labels, EDIT fields, BUTTON
// radio and push buttons, and a borderless panel class of our own that hands
// its buttons' notices to the window.

// Creates one control in `parent` with its styles and font, at the place and
// with the caption that the layout gives it in the current language. Labels
// take the size of their caption; the checked radio button is its group's
// tab stop (the button control moves it along with the check).
HWND CreateControl(const ControlDescription& control, const ControlPlacement& placement, HWND parent,
                   HINSTANCE instance, const Scaling& scale, HFONT font, int id);

// Sets a label's caption; the label keeps its top-left corner and takes the
// size of the new text in its font.
void SetLabelCaption(HWND label, std::u16string_view caption);

// What an input field does with a typed character before the field sees it:
// the hook may replace it, and a 0 drops it. Only characters pass through
// here; paste, cut and undo from keys without a character or from the
// context menu reach the field unfiltered.
using KeyPressHook = std::function<void(char16_t& key)>;
void SetKeyPressHook(HWND field, const KeyPressHook* hook);

}  // namespace quelmar
