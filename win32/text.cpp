/*
 * Reads and writes window texts as the core's UTF-16 and converts wide text to UTF-8.
 */
#include "win32/text.h"

namespace quelmar {

std::u16string WindowText(HWND window)
{
    // One unit extra for the terminator; the count GetWindowTextW returns then cuts it off: "50"
    // takes 3 units, then 2.
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    return Utf16(text);
}

std::string Utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

void SetWindowTextIfChanged(HWND window, std::u16string_view text)
{
    if (WindowText(window) != text)
        SetWindowTextW(window, Wide(text).c_str());
}

}  // namespace quelmar
