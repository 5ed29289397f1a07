#pragma once

#include <windows.h>

namespace quelmar {

// Subclassing a window: a procedure of ours runs before the window's own, with data of its own.
// What comctl32's SetWindowSubclass does, without its window property: that one looks the
// property up on every message, and under Wine each lookup is a request to the wineserver
// (bench/README.md has what that cost). Here the data stay in the process, by window and
// procedure.

// Subclasses `window` with `procedure`, or gives the subclass new data where it stands already.
// False when Windows refused (the window belongs to another process, or is gone): the window
// then runs as it did. `procedure` passes every message on with CallPreviousProcedure.
bool SubclassWindow(HWND window, WNDPROC procedure, void* data);

// The data `procedure` subclasses `window` with; null where it does not, or has none.
void* SubclassData(HWND window, WNDPROC procedure);

// Passes a message on to the procedure that `procedure` subclassed; the window is forgotten at
// its WM_NCDESTROY.
LRESULT CallPreviousProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Null from now on wherever `procedure` has `data` (its owner has gone): the subclass then only
// passes the window's messages on.
void ForgetSubclassData(WNDPROC procedure, const void* data);

}  // namespace quelmar
