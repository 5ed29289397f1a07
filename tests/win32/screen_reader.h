#pragma once

// What a screen reader gets from the windows of this process: names, roles and descriptions
// through the system's accessible objects, and the events it hears.

#include <doctest/doctest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

#include <string>
#include <vector>

#include "win32/text.h"

namespace quelmar::testing {

// Whatever a screen reader asks about a control, through the system's accessible object of it.
inline VARIANT Self()
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The name a screen reader reads for a control, through the system's accessible object of it.
inline std::u16string SpokenName(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible))))
        return u"(no accessible object)";
    BSTR name = nullptr;
    accessible->get_accName(Self(), &name);
    accessible->Release();
    const std::u16string spoken = name ? Utf16(name) : u"";
    SysFreeString(name);
    return spoken;
}

inline long SpokenRole(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible))))
        return -1;
    VARIANT role;
    VariantInit(&role);
    accessible->get_accRole(Self(), &role);
    accessible->Release();
    return role.vt == VT_I4 ? role.lVal : -1;
}

inline std::u16string SpokenDescription(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible))))
        return u"(no accessible object)";
    BSTR description = nullptr;
    accessible->get_accDescription(Self(), &description);
    accessible->Release();
    const std::u16string spoken = description ? Utf16(description) : u"";
    SysFreeString(description);
    return spoken;
}

inline void DispatchPending()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// What a screen reader that listens to this process hears, as it hears it: out of context.
class EventListener {
public:
    EventListener()
    {
        current = this;
        hook_ = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, OnEvent,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        REQUIRE(hook_);
    }
    ~EventListener()
    {
        UnhookWinEvent(hook_);
        current = nullptr;
    }
    // How often `event` came for the client area of `window` since the last call.
    int take(DWORD event, HWND window)
    {
        DispatchPending();
        int count = 0;
        std::erase_if(heard_, [&](const Heard& h) {
            const bool match = h.event == event && h.window == window;
            count += match;
            return match;
        });
        return count;
    }

    // The window that `event` last came for since the last call, or null.
    HWND takeLast(DWORD event)
    {
        DispatchPending();
        HWND last = nullptr;
        std::erase_if(heard_, [&](const Heard& h) {
            if (h.event != event)
                return false;
            last = h.window;
            return true;
        });
        return last;
    }

private:
    struct Heard {
        DWORD event;
        HWND window;
    };
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
    {
        if (current && object == OBJID_CLIENT && child == CHILDID_SELF)
            current->heard_.push_back({event, window});
    }
    static inline EventListener* current = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Heard> heard_;
};

}  // namespace quelmar::testing
