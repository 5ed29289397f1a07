#include "win32/text.h"

namespace quelmar {

std::u16string WindowText(HWND window)
{
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    return Utf16(text);
}

void SetWindowTextIfChanged(HWND window, std::u16string_view text)
{
    if (WindowText(window) != text)
        SetWindowTextW(window, Wide(text).c_str());
}

}  // namespace quelmar
