#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include "calc/calculate.h"
#include "form/window_description.h"
#include "form/window_layout.h"
#include "input/range_guard.h"
#include "win32/accessibility.h"
#include "win32/controls.h"
#include "win32/scaling.h"

namespace quelmar {

// Identifiers of the controls' windows, by Control; above IDOK and IDCANCEL, which the dialog keys send.
inline constexpr int kFirstControlId = 100;
inline int ControlId(Control control) { return kFirstControlId + int(control); }
// The control of a window identifier, if it is one of ours.
inline std::optional<Control> ControlOfId(int id)
{
    if (id < kFirstControlId || id >= kFirstControlId + kControlCount)
        return std::nullopt;
    return Control(id - kFirstControlId);
}

// The main window on the Win32 API, built from the window description.
// tquelmar.cpp creates it and answers the window's own messages (focus,
// activation, colours, closing). tquelmar_handlers.cpp routes the controls'
// notices (WM_COMMAND, which the panels pass up from their buttons, and the
// fields' typed characters) to the handlers, each of which calls the core,
// and holds the core's views of the window.
class TQuelmar : public CalculateForm, public RangeGuardView {
public:
    explicit TQuelmar(HINSTANCE instance);
    ~TQuelmar() override;
    TQuelmar(const TQuelmar&) = delete;
    TQuelmar& operator=(const TQuelmar&) = delete;

    HWND handle() const { return window_; }
    HWND control(Control control) const { return controls_[int(control)]; }
    // Shows the window as the starting process asked (SW_SHOWDEFAULT: its normal state).
    void show(int showCommand);

    // HANDLERS
    void Button1Click(HWND sender);
    void MaskEdit3Change(HWND sender);
    void MaskEdit1Change(HWND sender);
    void MaskEdit2Change(HWND sender);
    void MaskEdit3KeyPress(HWND sender, char16_t& key);
    void MaskEdit2KeyPress(HWND sender, char16_t& key);
    void MaskEdit1KeyPress(HWND sender, char16_t& key);
    void RB1Click(HWND sender);
    void RB2Click(HWND sender);
    void RB3Click(HWND sender);
    void RB4Click(HWND sender);
    void RB5Click(HWND sender);
    void RB6Click(HWND sender);
    void RB7Click(HWND sender);
    void RB8Click(HWND sender);
    void RB9Click(HWND sender);

    // THE WINDOW AS THE CORE SEES IT (Calculate, the range guard)
    bool isUnitChecked(int button) const override;
    std::u16string text(SavedTextPosition field) const override;
    void setText(SavedTextPosition field, std::u16string_view text) override;
    void setCapUnitCaption(std::u16string_view caption) override;
    void setIndUnitCaption(std::u16string_view caption) override;
    void showWarning() override;
    void hideWarning() override;
    void pause(std::chrono::milliseconds duration) override;
    void dropQueuedKeyInput() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createWindow(HINSTANCE instance, const Scaling& scale, const WindowLayout& layout);
    void createControls(HINSTANCE instance, const Scaling& scale, const WindowLayout& layout);
    void annotateControls();
    void bindEvents();

    void onCommand(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColour(HDC dc, HWND control);
    void moveFocus(WPARAM wParam, LPARAM lParam);
    void setUnitCaption(Control unitLabel, std::u16string_view caption);
    HFONT fontFor(const FontDescription& font, bool translated, const Scaling& scale);

    HWND window_ = nullptr;
    std::array<HWND, kControlCount> controls_{};
    // By the font's description and whether it draws translated texts.
    std::vector<std::pair<std::pair<const FontDescription*, bool>, HFONT>> fonts_;
    AccessibleAnnotations annotations_;
    // The checked unit button of each group: a click on it again runs nothing.
    std::array<int, kUnitButtons.size() / kUnitsPerGroup> checkedUnits_{};
    // One per input field, by its SavedTexts position.
    std::array<KeyPressHook, kSavedCapacitance + 1> keyPressHooks_;
    // Where the keyboard focus goes back to when the window is activated again.
    HWND focus_ = nullptr;
    // No handler runs before the description is complete.
    bool bound_ = false;
};

}  // namespace quelmar
