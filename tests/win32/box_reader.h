#pragma once

// Reads a message box that the window under test shows in this process.

#include <windows.h>

#include <string>
#include <string_view>

#include "win32/text.h"

namespace quelmar::testing {

// The text of the message box that this thread shows next, once it stands; the box is then
// closed with OK. A thread of the system's own (the compiler's threads need the posix model).
class BoxReader {
public:
    BoxReader() : owner_(GetCurrentThreadId()), reader_(CreateThread(nullptr, 0, Read, this, 0, nullptr)) {}
    ~BoxReader() { wait(); }
    BoxReader(const BoxReader&) = delete;
    BoxReader& operator=(const BoxReader&) = delete;

    std::u16string text()
    {
        wait();
        return text_;
    }

private:
    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring_view(name) != L"#32770")
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    static BOOL CALLBACK CollectStatic(HWND child, LPARAM text)
    {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (std::wstring_view(name) == L"Static") {
            std::wstring shown(SendMessageW(child, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
            shown.resize(SendMessageW(child, WM_GETTEXT, shown.size(), reinterpret_cast<LPARAM>(shown.data())));
            *reinterpret_cast<std::u16string*>(text) += Utf16(shown);
        }
        return TRUE;
    }
    static DWORD WINAPI Read(void* self)
    {
        auto& reader = *static_cast<BoxReader*>(self);
        for (int attempt = 0; attempt < 200; ++attempt) {
            HWND box = nullptr;
            EnumThreadWindows(reader.owner_, FindBox, reinterpret_cast<LPARAM>(&box));
            // Found as soon as it is created, before its text is set.
            if (box)
                EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&reader.text_));
            if (!reader.text_.empty()) {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return 0;
            }
            Sleep(50);
        }
        // No text in time: the box goes all the same, and the check on the text fails.
        HWND box = nullptr;
        EnumThreadWindows(reader.owner_, FindBox, reinterpret_cast<LPARAM>(&box));
        if (box)
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        return 1;
    }
    void wait()
    {
        if (reader_) {
            WaitForSingleObject(reader_, INFINITE);
            CloseHandle(reader_);
            reader_ = nullptr;
        }
    }

    DWORD owner_;
    std::u16string text_;
    HANDLE reader_;
};

}  // namespace quelmar::testing
