// The Win32 floor: a plain program with quelmar.exe's controls, captions,
// fonts, icon and manifest (common controls 6.0), that does nothing else. No
// handlers, no colours, no screen reader annotations, no arithmetic: what any
// Win32 program with this window pays to show it.
#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string>

#include "form/window_description.h"

namespace {

using quelmar::ControlDescription;
using quelmar::ControlKind;

constexpr wchar_t kWindowClass[] = L"QuelmarFloor";
constexpr wchar_t kPanelClass[] = L"QuelmarFloorPanel";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// wchar_t is 16 bits on Windows, so copying unit by unit keeps the UTF-16 intact, surrogate pairs
// included.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Serves the main window and the panels alike. DefWindowProcW answers WM_CLOSE by destroying the
// window; the WM_DESTROY that follows posts the quit message that ends the loop in wWinMain.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Register(HINSTANCE instance, const wchar_t* name, bool withIcon)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    if (withIcon)
        windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

struct Styles {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

// Among the radio buttons only a checked one is a tab stop, so Tab passes over the others.
Styles StylesOf(const ControlDescription& d)
{
    const DWORD common = WS_CHILD | (d.visible ? WS_VISIBLE : 0);
    switch (d.kind) {
    case ControlKind::Label: return {WC_STATICW, common | SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::InputField: return {WC_EDITW, common | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::ResultField: return {WC_EDITW, common | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, 0};
    // WS_EX_CONTROLPARENT lets keyboard navigation descend into the panel; without it Tab would
    // not reach the buttons inside.
    case ControlKind::Panel: return {kPanelClass, common, WS_EX_CONTROLPARENT};
    case ControlKind::RadioButton: return {WC_BUTTONW, common | BS_AUTORADIOBUTTON | (d.checked ? WS_TABSTOP : 0), 0};
    case ControlKind::PushButton: return {WC_BUTTONW, common | WS_TABSTOP | BS_PUSHBUTTON, 0};
    }
    return {WC_STATICW, common, 0};
}

HFONT CreateFontFor(const quelmar::FontDescription& font)
{
    // A negative height asks for the character height: pixelHeight 11 is passed as -11. A positive
    // one would be matched against the taller cell height and give smaller glyphs.
    return CreateFontW(-font.pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Wide(font.face).c_str());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    Register(instance, kWindowClass, true);
    Register(instance, kPanelClass, false);

    // The description gives the client area; AdjustWindowRectEx grows it outwards by borders and
    // caption, which makes left and top negative, hence the subtractions below.
    RECT frame{0, 0, quelmar::kMainWindow.clientWidth, quelmar::kMainWindow.clientHeight};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, WS_EX_CONTROLPARENT);
    const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(quelmar::kMainWindow.caption).c_str(),
                                        kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);

    // Panels come before their buttons in the description.
    std::array<HWND, quelmar::kControlCount> controls{};
    // Fonts made so far, keyed by the address of their description, so that controls with the same
    // description share one font. There is room for three; a fourth description would find no slot
    // and leave font null.
    std::array<std::pair<const quelmar::FontDescription*, HFONT>, 3> fonts{};
    for (const ControlDescription& d : quelmar::kControls) {
        HFONT font = nullptr;
        for (auto& [description, made] : fonts) {
            // An empty slot means the description is new; once filled, it matches just below.
            if (!description) {
                description = d.font;
                made = CreateFontFor(*d.font);
            }
            if (description == d.font) {
                font = made;
                break;
            }
        }
        const Styles styles = StylesOf(d);
        const quelmar::Rect& r = d.bounds;
        // Bounds count from the parent's client area: the panel's if the control names one, else
        // the window's. Storing the handle by id lets later controls find their panel.
        controls[int(d.id)] = CreateWindowExW(
            styles.extendedStyle, styles.windowClass, Wide(quelmar::InitialCaption(d.id)).c_str(), styles.style, r.left,
            r.top, r.width, r.height, d.panel ? controls[int(*d.panel)] : window, nullptr, instance, nullptr);
        SendMessageW(controls[int(d.id)], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (d.checked)
            SendMessageW(controls[int(d.id)], BM_SETCHECK, BST_CHECKED, 0);
    }

    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab and the arrow keys. A message it accepts is already dispatched, so going on
        // would process it twice.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
