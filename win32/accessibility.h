#pragma once

#include <string_view>

#include <oleacc.h>
#include <windows.h>

namespace quelmar {

// What a screen reader (Narrator, NVDA) gets for the standard controls beyond
// their own text: names, descriptions and roles annotated on each control's
// window (dynamic annotation). UI Automation reads the same through its proxy
// for Win32 controls. Without the annotation service (older systems) the
// controls keep the names the system gives them.
class AccessibleAnnotations {
public:
    AccessibleAnnotations();
    ~AccessibleAnnotations();
    AccessibleAnnotations(const AccessibleAnnotations&) = delete;
    AccessibleAnnotations& operator=(const AccessibleAnnotations&) = delete;

    void setName(HWND control, std::u16string_view name);
    // A result's unit: spoken with the number, and announced when it changes.
    void setDescription(HWND control, std::u16string_view description);
    // The warning: an alert, announced when it is shown (announceAlert).
    void setAlertRole(HWND control);
    // Removes every annotation of a control before its window goes.
    void clear(HWND control);

private:
    IAccPropServices* services_ = nullptr;
};

// Tells screen readers that the alert `control` has just been shown.
void AnnounceAlert(HWND control);

}  // namespace quelmar
