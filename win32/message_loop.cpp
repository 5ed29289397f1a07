/*
 * Pumps the thread's messages by waiting in RunMessageLoop or by draining in
 * DispatchPendingMessages; both go through Handle and share the quit state.
 */
#include "win32/message_loop.h"

namespace quelmar {

namespace {

HWND dialogWindow = nullptr;
bool terminated = false;
int exitCode = 0;

void Handle(MSG& message)
{
    // PeekMessageW hands WM_QUIT over like any other message and removes it, so it must be
    // recorded here or RunMessageLoop would wait on.
    if (message.message == WM_QUIT) {
        terminated = true;
        exitCode = int(message.wParam);
        return;
    }
    // IsDialogMessageW has already dispatched what it accepts; going on would handle it twice.
    if (dialogWindow && IsDialogMessageW(dialogWindow, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop(HWND window)
{
    dialogWindow = window;
    MSG message;
    while (!terminated) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // An error, with no message to dispatch.
        if (got == -1)
            break;
        if (got == 0) {
            terminated = true;
            exitCode = int(message.wParam);
            break;
        }
        // Every handler reports its own failures (Guarded), so nothing is
        // left to catch around the dispatch.
        Handle(message);
    }
    dialogWindow = nullptr;
    return exitCode;
}

void DispatchPendingMessages()
{
    MSG message;
    while (!terminated && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        Handle(message);
}

void DropQueuedKeyInput()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

}  // namespace quelmar
