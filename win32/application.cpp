#include "win32/application.h"

#include <iterator>
#include <optional>

#include <commctrl.h>

#include "platform/application_title.h"
#include "platform/decimal_mark.h"
#include "platform/event_pump.h"
#include "platform/extended.h"
#include "text/language.h"
#include "win32/guarded.h"
#include "win32/message_loop.h"
#include "win32/text.h"
#include "win32/tquelmar.h"
#include "win32/user_language.h"

namespace quelmar {

namespace {

std::u16string title;
HWND mainWindow = nullptr;

// The full path, however long: GetModuleFileNameW cuts it to the buffer.
std::u16string ModuleFileName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Utf16(path);
        }
        path.resize(path.size() * 2);
    }
}

// The system's lower-case mapping, the one Windows applies to file names.
std::u16string LowerCase(std::u16string_view text)
{
    std::wstring lower = Wide(text);
    if (!lower.empty())
        CharLowerBuffW(lower.data(), DWORD(lower.size()));
    return Utf16(lower);
}

}  // namespace

const std::u16string& ApplicationTitle() { return title; }

HWND MainWindow() { return mainWindow; }

void LoadRegionalDecimalMark()
{
    wchar_t separator[8];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, int(std::size(separator)));
    // The count includes the terminating null; a failed read gives no mark, and the core takes ".".
    LoadDecimalMark(length > 0 ? Utf16({separator, std::size_t(length - 1)}) : std::u16string());
}

int RunApplication(HINSTANCE instance, int showCommand)
{
    // Before anything computes: every digit shown depends on this mode.
    ResetFloatingPointUnit();
    title = TitleFromFileName(ModuleFileName(), u'\\', LowerCase);
    LoadRegionalDecimalMark();
    // The window's language: its texts, and the words of every failure it reports.
    SetLanguage(UserLanguage());
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);

    SetEventPump(DispatchPendingMessages);
    int exitCode = 0;
    {
        // A window that cannot be built whole is reported, and the program ends.
        std::optional<TQuelmar> window;
        Guarded([&] { window.emplace(instance); });
        if (!window)
            exitCode = 1;
        else {
            mainWindow = window->handle();
            window->show(showCommand);
            exitCode = RunMessageLoop(window->handle());
            mainWindow = nullptr;
        }
    }
    SetEventPump({});
    return exitCode;
}

}  // namespace quelmar
