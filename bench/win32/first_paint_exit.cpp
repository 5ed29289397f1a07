// Linked into each Windows start-up probe: ends the program once its window
// has first been painted whole, and prints when that was, the processor time
// the process had used by then and its peak working set, so that quelmar.exe
// and the floor are timed the same way.
//
// The probe stands between the program and GetMessageW, through the
// program's own import slot. UpdateWindow paints the window and its controls
// before the event loop starts; the first time the loop would wait with no
// message pending (PeekMessageW, which also hands Wine's pending X events to
// the windows and flushes what was painted to the screen), the window is
// drawn whole and the program idle and usable. A message hook could not
// tell: it sees only the messages that come.
#include <windows.h>

#include <psapi.h>

#include <cstdio>

// The import address table's slot of GetMessageW, through which every call of it goes.
extern "C" decltype(&GetMessageW) __imp_GetMessageW;

namespace {

decltype(&GetMessageW) realGetMessage = nullptr;
bool done = false;

// 100 ns units since 1601 to microseconds since 1970: bash's EPOCHREALTIME,
// which the start-up script reads just before it starts the probe.
long long UnixMicroseconds(FILETIME time)
{
    const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<long long>((ticks - 116444736000000000ULL) / 10);
}

long long Microseconds(FILETIME time)
{
    return static_cast<long long>(((ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 10);
}

void Report()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    char line[160];
    const int length = std::snprintf(line, sizeof(line), "first_frame_us %lld cpu_us %lld peak_working_set_kb %llu\n",
                                     UnixMicroseconds(now), Microseconds(kernel) + Microseconds(user),
                                     static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, DWORD(length), &written, nullptr);
}

BOOL WINAPI WatchingGetMessage(MSG* message, HWND window, UINT first, UINT last)
{
    MSG pending;
    if (!done && !PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE)) {
        done = true;
        Report();
        PostQuitMessage(0);
    }
    return realGetMessage(message, window, first, last);
}

// Before wWinMain.
[[maybe_unused]] const bool installed = [] {
    DWORD protection = 0;
    VirtualProtect(&__imp_GetMessageW, sizeof(__imp_GetMessageW), PAGE_READWRITE, &protection);
    realGetMessage = __imp_GetMessageW;
    __imp_GetMessageW = WatchingGetMessage;
    VirtualProtect(&__imp_GetMessageW, sizeof(__imp_GetMessageW), protection, &protection);
    return true;
}();

}  // namespace
