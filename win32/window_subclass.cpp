#include "win32/window_subclass.h"

#include <algorithm>
#include <vector>

namespace quelmar {

namespace {

struct Subclass {
    HWND window;
    WNDPROC procedure;
    WNDPROC previous;
    void* data;
};

// Every subclassed window of the process, one entry for each subclass; a few dozen at most,
// looked through on each message.
std::vector<Subclass>& Procedures()
{
    static std::vector<Subclass> procedures;
    return procedures;
}

std::vector<Subclass>::iterator Find(HWND window, WNDPROC procedure)
{
    return std::find_if(Procedures().begin(), Procedures().end(), [window, procedure](const Subclass& p) {
        return p.window == window && p.procedure == procedure;
    });
}

}  // namespace

bool SubclassWindow(HWND window, WNDPROC procedure, void* data)
{
    if (const auto found = Find(window, procedure); found != Procedures().end()) {
        found->data = data;
        return true;
    }
    // Every window has a procedure: a null previous one is the call's failure.
    const auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (!previous)
        return false;
    Procedures().push_back({window, procedure, previous, data});
    return true;
}

void* SubclassData(HWND window, WNDPROC procedure)
{
    const auto found = Find(window, procedure);
    return found == Procedures().end() ? nullptr : found->data;
}

LRESULT CallPreviousProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = Find(window, procedure);
    // Only a message after the window's WM_NCDESTROY, which Windows does not send, finds no entry.
    if (found == Procedures().end())
        return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC previous = found->previous;
    if (message == WM_NCDESTROY)
        Procedures().erase(found);
    // The list may change while the message is handled: nothing of it is held across the call.
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

void ForgetSubclassData(WNDPROC procedure, const void* data)
{
    for (Subclass& p : Procedures()) {
        if (p.procedure == procedure && p.data == data)
            p.data = nullptr;
    }
}

}  // namespace quelmar
