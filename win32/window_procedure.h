#pragma once

#include <windows.h>

namespace quelmar {

// A window procedure put in front of a window's own, with data of its own: what comctl32's
// SetWindowSubclass does, without its window property. That one looks the property up on every
// message, and under Wine each lookup is a request to the wineserver: with every control watched,
// some 15 ms before the window was first painted. Here the data stay in the process, by window
// and procedure.

// Puts `procedure` in front of what `window` runs now, or gives it new data there if it stands
// there already. `procedure` passes every message on with CallNextProcedure.
void PutInFront(HWND window, WNDPROC procedure, void* data);

// The data `procedure` stands in front of `window` with; null where it does not, or has none.
void* DataInFront(HWND window, WNDPROC procedure);

// Passes a message on to what `procedure` stands in front of; the window is forgotten at its
// WM_NCDESTROY.
LRESULT CallNextProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Null from now on wherever `procedure` has `data` (its owner has gone): the procedure then only
// passes the window's messages on.
void ForgetData(WNDPROC procedure, const void* data);

}  // namespace quelmar
