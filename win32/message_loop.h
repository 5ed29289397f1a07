#pragma once

#include <windows.h>

namespace quelmar {

// The event loop: fetches, translates and dispatches every message of the
// thread's queue, with the keyboard interface of a dialog (Tab, Shift+Tab and
// the arrow keys among the radio buttons) for `window`, until the quit
// request. Gives the quit request's exit code.
int RunMessageLoop(HWND window);

// Takes and handles every pending message, painting included, without
// waiting for new ones. A quit request taken here only ends the event loop
// once control is back in it.
void DispatchPendingMessages();

// Drops the key input waiting in the thread's queue: keys typed while the
// thread was blocked.
void DropQueuedKeyInput();

}  // namespace quelmar
