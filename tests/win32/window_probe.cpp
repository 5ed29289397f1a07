// Reads the windows of the program under test through the Win32 API, as an accessibility tool
// would: no focus, no selection and no clipboard take part. Prints UTF-8 on its standard output;
// exit code 1 when nothing is found.
//   window_probe text CLASS X Y   the text of the control at X,Y of the client area of the window of
//                                 class CLASS
//   window_probe selection CLASS X Y
//                                 that control's selection as "START,END" (a caret: START = END)
//   window_probe box CAPTION      the text of the message box captioned CAPTION (waits up to 10 s)
//   window_probe fits CAPTION     each radio button and check box of the window captioned CAPTION
//                                 that shows, one a line: "fits" or "cut", its text, the width its
//                                 text needs in its own font and the width it has (pixels)
//   window_probe focus CLASS      the control with the keyboard focus in the window of class CLASS:
//                                 its class, its text and its rectangle in the window's client area
//   window_probe shortcut FILE    the target of the shell link FILE
//   window_probe decimal MARK     sets the user's decimal separator and announces the change to
//                                 every window, as the regional settings of the Control Panel do
//   window_probe checked CLASS    the radio buttons of the window of class CLASS in their order, one
//                                 a line: "1" or "0" (checked or not) and the caption
//   window_probe alert CLASS      listens, as a screen reader does, to the process of the window of
//                                 class CLASS without asking it anything; prints "listening", then
//                                 at its next alert (waits up to 30 s) asks for the alert's object
//                                 and prints its name, its role and whether this system keeps
//                                 annotated names ("annotated" or "plain")
#include <windows.h>

#include <initguid.h>
#include <oleacc.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "tests/win32/com_testing.h"

namespace {

using quelmar::testing::AnnotationsWork;

void Print(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), size, nullptr, nullptr);
    utf8 += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), DWORD(utf8.size()), &written, nullptr);
}

// A program under load may answer late, but a hung one must not hang the probe.
constexpr UINT kAnswerTimeoutMs = 5000;

// WM_GETTEXT, which Windows carries across processes: GetWindowTextW gives only the caption of
// another process's control, not its contents. False when the control's thread did not answer.
bool ReadText(HWND window, std::wstring& text)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length))
        return false;
    text.assign(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &copied))
        return false;
    text.resize(copied);
    return true;
}

std::wstring Text(HWND window)
{
    std::wstring text;
    ReadText(window, text);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM result)
{
    if (ClassOf(child) == L"Static")
        *reinterpret_cast<std::wstring*>(result) += Text(child);
    return TRUE;
}

// The innermost visible control at a point of the client area of the window of class windowClass;
// null where no control is.
HWND ControlAt(const wchar_t* windowClass, const wchar_t* x, const wchar_t* y)
{
    const HWND top = FindWindowW(windowClass, nullptr);
    POINT point{_wtoi(x), _wtoi(y)};
    HWND window = top;
    while (window) {
        const HWND child = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE);
        if (!child || child == window)
            break;
        MapWindowPoints(window, child, &point, 1);
        window = child;
    }
    return window == top ? nullptr : window;
}

int ControlText(const wchar_t* windowClass, const wchar_t* x, const wchar_t* y)
{
    std::wstring text;
    const HWND control = ControlAt(windowClass, x, y);
    if (!control || !ReadText(control, text))
        return 1;
    Print(text);
    return 0;
}

int ControlSelection(const wchar_t* windowClass, const wchar_t* x, const wchar_t* y)
{
    const HWND control = ControlAt(windowClass, x, y);
    // The ends packed into the result: without pointers, nothing to carry across processes (the
    // fields hold far fewer than 65536 characters).
    DWORD_PTR ends = 0;
    if (!control || !SendMessageTimeoutW(control, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &ends))
        return 1;
    Print(std::to_wstring(LOWORD(ends)) + L"," + std::to_wstring(HIWORD(ends)));
    return 0;
}

int BoxText(const wchar_t* caption)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (const HWND box = FindWindowW(L"#32770", caption)) {
            std::wstring text;
            EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
            Print(text);
            return 0;
        }
        Sleep(100);
    }
    return 1;
}

BOOL CALLBACK MeasureButton(HWND child, LPARAM lines)
{
    const LONG style = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
    const bool choice =
        style == BS_AUTORADIOBUTTON || style == BS_RADIOBUTTON || style == BS_AUTOCHECKBOX || style == BS_CHECKBOX;
    if (ClassOf(child) != L"Button" || !choice || !IsWindowVisible(child))
        return TRUE;
    std::wstring text = Text(child);
    std::erase(text, L'&');
    const HDC dc = GetDC(child);
    // A control without a font of its own draws in its dialog's.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0));
    for (HWND parent = GetParent(child); !font && parent; parent = GetParent(parent))
        font = reinterpret_cast<HGDIOBJ>(SendMessageW(parent, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(child, dc);
    RECT client{};
    GetClientRect(child, &client);
    // The box or circle and the gap after it, as the button draws them.
    const int room = client.right - GetSystemMetrics(SM_CXMENUCHECK) - GetSystemMetrics(SM_CXEDGE);
    *reinterpret_cast<std::wstring*>(lines) += std::wstring(size.cx <= room ? L"fits" : L"cut") + L"\t" + text + L"\t" +
                                               std::to_wstring(size.cx) + L"\t" + std::to_wstring(room) + L"\n";
    return TRUE;
}

int Fits(const wchar_t* caption)
{
    const HWND window = FindWindowW(nullptr, caption);
    if (!window)
        return 1;
    std::wstring lines;
    EnumChildWindows(window, MeasureButton, reinterpret_cast<LPARAM>(&lines));
    Print(lines);
    return lines.empty() ? 1 : 0;
}

int Focus(const wchar_t* windowClass)
{
    const HWND window = FindWindowW(windowClass, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!window || !GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
        return 1;
    RECT place{};
    GetWindowRect(info.hwndFocus, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    Print(ClassOf(info.hwndFocus) + L"\t" + Text(info.hwndFocus) + L"\t" + std::to_wstring(place.left) + L"," +
          std::to_wstring(place.top) + L"," + std::to_wstring(place.right - place.left) + L"," +
          std::to_wstring(place.bottom - place.top));
    return 0;
}

BOOL CALLBACK ListRadioButton(HWND child, LPARAM lines)
{
    if (ClassOf(child) != L"Button" || (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
        return TRUE;
    DWORD_PTR state = 0;
    SendMessageTimeoutW(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &state);
    *reinterpret_cast<std::wstring*>(lines) += (state == BST_CHECKED ? L"1\t" : L"0\t") + Text(child) + L"\n";
    return TRUE;
}

// Children come in their order of creation, each panel's buttons after the panel.
int CheckedButtons(const wchar_t* windowClass)
{
    const HWND window = FindWindowW(windowClass, nullptr);
    if (!window)
        return 1;
    std::wstring lines;
    EnumChildWindows(window, ListRadioButton, reinterpret_cast<LPARAM>(&lines));
    Print(lines);
    return lines.empty() ? 1 : 0;
}

int ShortcutTarget(const wchar_t* file)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    wchar_t target[MAX_PATH] = {};
    const bool read = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                 reinterpret_cast<void**>(&link))) &&
                      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
                      SUCCEEDED(persist->Load(file, STGM_READ)) &&
                      SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0));
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    if (read)
        Print(target);
    return read ? 0 : 1;
}

int SetDecimalSeparator(const wchar_t* mark)
{
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, mark))
        return 1;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return 0;
}

HWND alerted = nullptr;

void CALLBACK OnAlert(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        alerted = window;
}

int Alert(const wchar_t* windowClass)
{
    const HWND window = FindWindowW(windowClass, nullptr);
    DWORD process = 0;
    if (!window || !GetWindowThreadProcessId(window, &process))
        return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, OnAlert, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return 1;
    Print(L"listening");
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!alerted && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    IAccessible* accessible = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (!alerted || FAILED(AccessibleObjectFromEvent(alerted, OBJID_CLIENT, CHILDID_SELF, &accessible, &child)))
        return 1;
    BSTR name = nullptr;
    VARIANT role;
    VariantInit(&role);
    accessible->get_accName(child, &name);
    accessible->get_accRole(child, &role);
    accessible->Release();
    Print((name ? std::wstring(name) : L"") + L"\t" + std::to_wstring(role.vt == VT_I4 ? role.lVal : -1) + L"\t" +
          (AnnotationsWork() ? L"annotated" : L"plain"));
    SysFreeString(name);
    return 0;
}

int Usage()
{
    Print(
        L"usage: window_probe text CLASS X Y | selection CLASS X Y | box CAPTION | "
        L"fits CAPTION | focus CLASS | checked CLASS | "
        L"shortcut FILE |"
        L" decimal MARK | alert CLASS");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc >= 3 ? argv[1] : L"";
    if (command == L"text" && argc == 5)
        return ControlText(argv[2], argv[3], argv[4]);
    if (command == L"selection" && argc == 5)
        return ControlSelection(argv[2], argv[3], argv[4]);
    if (argc != 3)
        return Usage();
    if (command == L"box")
        return BoxText(argv[2]);
    if (command == L"fits")
        return Fits(argv[2]);
    if (command == L"checked")
        return CheckedButtons(argv[2]);
    if (command == L"focus")
        return Focus(argv[2]);
    if (command == L"shortcut")
        return ShortcutTarget(argv[2]);
    if (command == L"decimal")
        return SetDecimalSeparator(argv[2]);
    if (command == L"alert")
        return Alert(argv[2]);
    return Usage();
}
