#include "win32/controls.h"

#include <commctrl.h>

#include "form/window_description.h"
#include "platform/failures.h"
#include "win32/text.h"
#include "win32/text_measure.h"
#include "win32/window_subclass.h"

namespace quelmar {

namespace {

constexpr wchar_t kPanelClass[] = L"QuelmarPanel";

// A panel passes its buttons' notices and colour requests to the window, which
// binds the handlers and knows the colours.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: return SendMessageW(GetParent(panel), message, wParam, lParam);
    default: return DefWindowProcW(panel, message, wParam, lParam);
    }
}

void RegisterPanelClass(HINSTANCE instance)
{
    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof(panelClass);
    panelClass.lpfnWndProc = PanelProc;
    panelClass.hInstance = instance;
    panelClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panelClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    panelClass.lpszClassName = kPanelClass;
    RegisterClassExW(&panelClass);  // fails harmlessly when registered already
}

struct Styles {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

// WS_GROUP ends the arrow keys' reach at every control but the radio buttons
// within their panel.
Styles StylesOf(const ControlDescription& control)
{
    const DWORD visible = control.visible ? WS_VISIBLE : 0;
    switch (control.kind) {
    case ControlKind::Label: return {WC_STATICW, WS_CHILD | visible | SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::InputField:
        return {WC_EDITW, WS_CHILD | visible | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::ResultField:
        return {WC_EDITW, WS_CHILD | visible | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, 0};
    case ControlKind::Panel: return {kPanelClass, WS_CHILD | visible | WS_GROUP, WS_EX_CONTROLPARENT};
    case ControlKind::RadioButton: {
        const bool firstOfPanel = *control.unitButton % kUnitsPerGroup == 0;
        return {WC_BUTTONW,
                WS_CHILD | visible | BS_AUTORADIOBUTTON | (firstOfPanel ? WS_GROUP : 0) |
                    (control.checked ? WS_TABSTOP : 0),
                0};
    }
    case ControlKind::PushButton:
        return {WC_BUTTONW, WS_CHILD | visible | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_NOTIFY, 0};
    }
    return {WC_STATICW, WS_CHILD, 0};
}

LRESULT CALLBACK FilteredFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        if (const auto* hook = static_cast<const KeyPressHook*>(SubclassData(field, FilteredFieldProc))) {
            auto key = char16_t(wParam);
            (*hook)(key);
            if (key == 0)
                return 0;
            wParam = key;
        }
    }
    return CallPreviousProcedure(FilteredFieldProc, field, message, wParam, lParam);
}

// A label's size: its caption's width and its font's height, in the pixels the label draws in.
SIZE LabelSize(HDC dc, HFONT font, std::u16string_view caption)
{
    const int width = TextWidth(dc, font, caption);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return {width, metrics.tmHeight};
}

}  // namespace

HWND CreateControl(const ControlDescription& control, const ControlPlacement& placement, HWND parent,
                   HINSTANCE instance, const Scaling& scale, HFONT font, int id)
{
    if (control.kind == ControlKind::Panel)
        RegisterPanelClass(instance);
    const Styles styles = StylesOf(control);
    const RECT place = scale.rect(placement.bounds);
    SIZE size{place.right - place.left, place.bottom - place.top};
    // A label is made at its caption's size, measured on a memory DC (the screen's pixels): sizing
    // it after its creation takes a window DC and a move for each (bench/README.md, its cost).
    if (control.kind == ControlKind::Label) {
        const HDC dc = CreateCompatibleDC(nullptr);
        size = LabelSize(dc, font, placement.caption);
        DeleteDC(dc);
    }
    const HWND window = CreateWindowExW(styles.extendedStyle, styles.windowClass, Wide(placement.caption).c_str(),
                                        styles.style, place.left, place.top, size.cx, size.cy, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // An edit field takes 30 000 characters unless told otherwise; an input field has no limit.
    if (control.kind == ControlKind::InputField)
        SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    if (control.kind == ControlKind::RadioButton && control.checked)
        SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
    return window;
}

void SetLabelCaption(HWND label, std::u16string_view caption)
{
    const std::wstring text = Wide(caption);
    SetWindowTextW(label, text.c_str());
    const HDC dc = GetDC(label);
    const SIZE size = LabelSize(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), caption);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A shorter caption leaves the old one's end on the window otherwise.
    InvalidateRect(GetParent(label), nullptr, TRUE);
}

void SetKeyPressHook(HWND field, const KeyPressHook* hook)
{
    // A field without its filter would take any text: no window rather than that one.
    if (!SubclassWindow(field, FilteredFieldProc, const_cast<KeyPressHook*>(hook)))
        throw Exception(FailureKind::kUnexpected);
}

}  // namespace quelmar
