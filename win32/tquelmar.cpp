#include "win32/tquelmar.h"

#include <algorithm>

#include "form/colour_roles.h"
#include "platform/extended.h"
#include "text/language.h"
#include "text/texts.h"
#include "win32/application.h"
#include "win32/guarded.h"
#include "win32/scaling.h"
#include "win32/sweep_input.h"
#include "win32/text.h"
#include "win32/text_measure.h"

namespace quelmar {

namespace {

constexpr wchar_t kWindowClass[] = L"Quelmar";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The main window itself owns the taskbar button.
constexpr DWORD kWindowExtendedStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
COLORREF ColourRef(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

// The order in which the controls are created is their order for Tab and
// the arrow keys: the window's controls in the focus order, each with the
// label naming it just before it (where a screen reader without our
// annotations looks for a name) and its unit label after it; a panel in the
// place of its buttons, which follow it; the rest last.
std::vector<Control> CreationOrder()
{
    std::vector<Control> order;
    const auto add = [&order](Control c) {
        if (std::find(order.begin(), order.end(), c) == order.end())
            order.push_back(c);
    };
    const auto addWhere = [&add](auto predicate) {
        for (const ControlDescription& d : kControls) {
            if (predicate(d))
                add(d.id);
        }
    };
    for (const Control stop : FocusOrder()) {
        const Control onWindow = Describe(stop).panel.value_or(stop);
        addWhere([onWindow](const ControlDescription& d) { return d.labels == onWindow; });
        add(onWindow);
        addWhere([onWindow](const ControlDescription& d) { return d.unitOf == onWindow; });
        add(stop);
    }
    addWhere([](const ControlDescription&) { return true; });
    return order;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

TQuelmar::TQuelmar(HINSTANCE instance)
{
    const Scaling scale = Scaling::Measure();
    // Laid out for the current language, measured in the fonts the controls will draw with.
    const WindowLayout layout = LayOutWindow(
        GdiTextMeasure(scale, [this, &scale](const FontDescription& f) { return fontFor(f, true, scale); }));
    createWindow(instance, scale, layout);
    createControls(instance, scale, layout);
    std::vector<HWND> windows(controls_.begin(), controls_.end());
    windows.push_back(window_);
    annotations_.annotateOnFirstRequest(windows, [this] { annotateControls(); });
    // A refused input before the first Calculate brings these texts back.
    RememberInitialTexts();
    // The description is complete before any handler is attached.
    bindEvents();
    InstallSweepInput(*this);
    const HWND first = control(FocusOrder().front());
    SendMessageW(first, EM_SETSEL, 0, -1);
    focus_ = first;
}

TQuelmar::~TQuelmar()
{
    for (HWND c : controls_)
        annotations_.clear(c);
    DestroyWindow(window_);
    for (const auto& [description, font] : fonts_)
        DeleteObject(font);
}

void TQuelmar::createWindow(HINSTANCE instance, const Scaling& scale, const WindowLayout& layout)
{
    RegisterWindowClass(instance, WindowProc);
    RECT frame{0, 0, scale(layout.clientWidth), scale(layout.clientHeight)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExtendedStyle);
    // The windowing system places a new window where it places every new one.
    CreateWindowExW(kWindowExtendedStyle, kWindowClass, Wide(kMainWindow.caption).c_str(), kWindowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                    this);
}

void TQuelmar::createControls(HINSTANCE instance, const Scaling& scale, const WindowLayout& layout)
{
    for (Control c : CreationOrder()) {
        const ControlDescription& d = Describe(c);
        const HWND parent = d.panel ? control(*d.panel) : window_;
        controls_[int(c)] = CreateControl(d, layout[c], parent, instance, scale,
                                          fontFor(*d.font, !d.words.empty(), scale), ControlId(c));
        if (d.unitButton && d.checked)
            checkedUnits_[*d.unitButton / kUnitsPerGroup] = *d.unitButton;
    }
    // Creating windows may load system code; the arithmetic's mode must hold whatever it did.
    ResetFloatingPointUnit();
}

void TQuelmar::annotateControls()
{
    for (const ControlDescription& d : kControls) {
        // A control without a name of its own is spoken by its caption, which may change.
        if (const std::u16string name = AccessibleName(d.id); !name.empty())
            annotations_.setName(control(d.id), name);
        if (d.unitOf)
            annotations_.setDescription(control(*d.unitOf), WindowText(control(d.id)));
        if (d.alert)
            annotations_.setAlertRole(control(d.id));
    }
    // The frequency fields take sweep files: the keyboard's way there is told with them.
    for (const Control field : {Control::MaskEdit1, Control::MaskEdit2})
        annotations_.setDescription(control(field), Translate(text::kSweepShortcut));
}

void TQuelmar::show(int showCommand)
{
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

// One font object for each font of the description, and for its translated texts, made when a
// control first needs it.
HFONT TQuelmar::fontFor(const FontDescription& font, bool translated, const Scaling& scale)
{
    const std::pair key(&font, translated);
    const auto made = std::find_if(fonts_.begin(), fonts_.end(), [&key](auto& f) { return f.first == key; });
    if (made != fonts_.end())
        return made->second;
    return fonts_.emplace_back(key, scale.createFont(font, translated)).second;
}

// MESSAGES

LRESULT CALLBACK TQuelmar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TQuelmar*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TQuelmar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    Guarded([&] { result = self->handleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TQuelmar::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: onCommand(wParam, lParam); return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return onControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_NEXTDLGCTL: moveFocus(wParam, lParam); return 0;
    case WM_ACTIVATE:
        // Back to the control that had the focus, after a failure box too.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                focus_ = focus;
        } else if (!HIWORD(wParam) && focus_) {
            SetFocus(focus_);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (focus_)
            SetFocus(focus_);
        return 0;
    case WM_SETTINGCHANGE: LoadRegionalDecimalMark(); break;
    case WM_CLOSE:
        // Nothing is asked and nothing saved. The windows go when the loop
        // has ended, so that a handler still running finds its controls.
        PostQuitMessage(0);
        return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Tab and Shift+Tab (from the dialog keys) and the arrow keys that leave a group.
void TQuelmar::moveFocus(WPARAM wParam, LPARAM lParam)
{
    const HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(window_, GetFocus(), wParam != 0);
    if (!next)
        return;
    SetFocus(next);
    // An edit field entered by keyboard has its whole text selected.
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(next, EM_SETSEL, 0, -1);
}

LRESULT TQuelmar::onControlColour(HDC dc, HWND window)
{
    const std::optional<Control> which = ControlOfId(GetDlgCtrlID(window));
    const std::optional<Rgb> fixed = which ? FixedColour(Describe(*which).font->colour) : std::nullopt;
    // Classic Win32 controls have no dark theme: the fixed colours stand as they are.
    SetTextColor(dc, fixed ? ColourRef(*fixed) : GetSysColor(COLOR_WINDOWTEXT));
    // Labels, result fields and radio buttons stand on the window's colour.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace quelmar
