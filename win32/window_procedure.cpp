#include "win32/window_procedure.h"

#include <algorithm>
#include <vector>

namespace quelmar {

namespace {

struct InFront {
    HWND window;
    WNDPROC procedure;
    WNDPROC next;
    void* data;
};

// Every window of the process with a procedure in front, one entry for each procedure; a few
// dozen at most, looked through on each message.
std::vector<InFront>& Procedures()
{
    static std::vector<InFront> procedures;
    return procedures;
}

std::vector<InFront>::iterator Find(HWND window, WNDPROC procedure)
{
    return std::find_if(Procedures().begin(), Procedures().end(), [window, procedure](const InFront& p) {
        return p.window == window && p.procedure == procedure;
    });
}

}  // namespace

void PutInFront(HWND window, WNDPROC procedure, void* data)
{
    if (const auto found = Find(window, procedure); found != Procedures().end()) {
        found->data = data;
        return;
    }
    const auto next =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    Procedures().push_back({window, procedure, next, data});
}

void* DataInFront(HWND window, WNDPROC procedure)
{
    const auto found = Find(window, procedure);
    return found == Procedures().end() ? nullptr : found->data;
}

LRESULT CallNextProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = Find(window, procedure);
    if (found == Procedures().end())
        return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC next = found->next;
    if (message == WM_NCDESTROY)
        Procedures().erase(found);
    // The list may change while the message is handled: nothing of it is held across the call.
    return CallWindowProcW(next, window, message, wParam, lParam);
}

void ForgetData(WNDPROC procedure, const void* data)
{
    for (InFront& p : Procedures()) {
        if (p.procedure == procedure && p.data == data)
            p.data = nullptr;
    }
}

}  // namespace quelmar
