#pragma once

#include <functional>
#include <span>
#include <string_view>

#include <oleacc.h>
#include <windows.h>

namespace quelmar {

// What a screen reader (Narrator, NVDA) gets for the standard controls beyond
// their own text: names, descriptions and roles annotated on each control's
// window (dynamic annotation). UI Automation reads the same through its proxy
// for Win32 controls. Without the annotation service (older systems, Wine)
// the controls keep the names the system gives them.
//
// The service is COM's, and most starts of the program have no screen reader:
// COM and the service start on the first request for an accessible object of
// one of the watched windows (WM_GETOBJECT), and the annotations are made
// then, before that request is answered. Until then every setter does nothing
// but notify.
class AccessibleAnnotations {
public:
    AccessibleAnnotations() = default;
    ~AccessibleAnnotations();
    AccessibleAnnotations(const AccessibleAnnotations&) = delete;
    AccessibleAnnotations& operator=(const AccessibleAnnotations&) = delete;

    // `annotate` makes every annotation from the window's state at that moment.
    void annotateOnFirstRequest(std::span<const HWND> windows, std::function<void()> annotate);
    bool started() const { return started_; }

    void setName(HWND control, std::u16string_view name);
    // A result's unit: spoken with the number, and announced when it changes.
    void setDescription(HWND control, std::u16string_view description);
    // The warning: an alert, announced when it is shown (announceAlert).
    void setAlertRole(HWND control);
    // Removes every annotation of a control before its window goes.
    void clear(HWND control);

private:
    static LRESULT CALLBACK OnRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void start();

    std::function<void()> annotate_;
    IAccPropServices* services_ = nullptr;
    bool started_ = false;
    bool comInitialised_ = false;
    bool annotating_ = false;
};

// Tells screen readers that the alert `control` has just been shown.
void AnnounceAlert(HWND control);

// Tells screen readers `text` without showing anything and without moving the focus (what a
// sweep file filled in): the alert of a label of `window` that has no size, made with the first
// announcement, and spoken by its text. The same text again is announced again.
void AnnounceText(HWND window, std::u16string_view text);

}  // namespace quelmar
