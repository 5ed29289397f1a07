#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace quelmar {

// The core's texts are UTF-16 in char16_t, Windows' in wchar_t: the same
// code units, so each conversion is a plain copy.
inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string Utf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
// The command line's arguments and the system's language names for the core, which reads them as UTF-8.
std::string Utf8(std::wstring_view text);

// A window's text (an edit field's contents, a label's caption).
std::u16string WindowText(HWND window);

// Sets a window's text only where it differs: an edit field then raises no
// change notice for a text it already holds.
void SetWindowTextIfChanged(HWND window, std::u16string_view text);

}  // namespace quelmar
