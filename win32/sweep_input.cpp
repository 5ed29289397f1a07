#include "win32/sweep_input.h"

#include <algorithm>
#include <optional>
#include <string>

#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <shellapi.h>

#include "calc/calc_state.h"
#include "form/window_description.h"
#include "platform/extended.h"
#include "sweep/frequency_fill.h"
#include "sweep/touchstone.h"
#include "text/language.h"
#include "text/texts.h"
#include "win32/accessibility.h"
#include "win32/guarded.h"
#include "win32/text.h"
#include "win32/tquelmar.h"
#include "win32/window_subclass.h"

namespace quelmar {

namespace {

// What a frequency field needs to take a file: its window and its unit group.
struct SweepField {
    const TQuelmar& window;
    HWND field;
    int firstButton;
};

// At most `limit` bytes from the start of the file at `path`. A file that cannot be opened
// gives none, which the reader refuses as a file without measurements.
std::string ReadStart(const std::wstring& path, std::size_t limit)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    constexpr std::size_t kChunk = 1 << 16;
    while (bytes.size() < limit) {
        const std::size_t had = bytes.size();
        const std::size_t want = std::min(kChunk, limit - had);
        bytes.resize(had + want);
        DWORD read = 0;
        const bool ok = ReadFile(file, bytes.data() + had, DWORD(want), &read, nullptr);
        bytes.resize(had + (ok ? read : 0));
        if (!ok || read == 0)
            break;
    }
    CloseHandle(file);
    return bytes;
}

std::u16string FileName(std::wstring_view path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return Utf16(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

// Checks `button` alone in its group and lets the window run its handler as for a click: the
// window's own notice routing decides whether it became checked.
void ChooseUnit(const TQuelmar& window, int button)
{
    const int first = button - button % kUnitsPerGroup;
    for (int b = first; b < first + kUnitsPerGroup; ++b)
        SendMessageW(window.control(UnitButtonControl(b)), BM_SETCHECK, b == button ? BST_CHECKED : BST_UNCHECKED, 0);
    const HWND sender = window.control(UnitButtonControl(button));
    SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(sender), BN_CLICKED),
                 reinterpret_cast<LPARAM>(sender));
}

void Take(const SweepField& target, const std::wstring& path)
{
    // One byte past the limit is enough to refuse a larger file without reading it all.
    const std::string bytes = ReadStart(path, sweep::kMaxFileBytes + 1);
    const sweep::SweepFileOutcome outcome = sweep::TakeSweepFile(bytes, FileName(path), target.firstButton);
    if (!outcome.ok) {
        ReportFailureMessage(outcome.message);
        return;
    }
    ChooseUnit(target.window, outcome.fill.unitButton);
    SetFocus(target.field);
    SetWindowTextIfChanged(target.field, outcome.fill.text);
    // The caret after the number, as after typing it.
    SendMessageW(target.field, EM_SETSEL, outcome.fill.text.size(), outcome.fill.text.size());
    AnnounceText(target.window.handle(), outcome.announcement);
}

void Choose(const SweepField& target)
{
    // "Name\0*.s1p;*.s2p;*.ts\0\0": Windows separates the patterns by ";".
    std::wstring filter = Wide(Translate(text::kSweepFilterName));
    filter += L'\0';
    std::wstring patterns = Wide(sweep::kSweepFilePatterns);
    std::replace(patterns.begin(), patterns.end(), L' ', L';');
    filter += patterns;
    filter += L'\0';
    const std::wstring title = Wide(Translate(text::kSweepOpenTitle));
    // Room for the long paths that the dialog may give.
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = target.window.handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = DWORD(path.size());
    dialog.lpstrTitle = title.c_str();
    // No "open as read-only" box: the file is only ever read.
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
    const bool chosen = GetOpenFileNameW(&dialog);
    // The dialog loads the shell's code; the arithmetic's mode must hold whatever it did.
    ResetFloatingPointUnit();
    if (!chosen)
        return;
    path.resize(path.find(L'\0'));
    Take(target, path);
}

// The one file of a drop; none when several were dropped at once.
std::optional<std::wstring> OnlyFile(HDROP drop)
{
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) != 1)
        return std::nullopt;
    std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, 0, path.data(), UINT(path.size())));
    return path;
}

bool ControlAlone()
{
    const auto down = [](int key) { return GetKeyState(key) < 0; };
    return down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU) && !down(VK_LWIN) && !down(VK_RWIN);
}

LRESULT CALLBACK SweepFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto* target = static_cast<const SweepField*>(SubclassData(field, SweepFieldProc));
    switch (message) {
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        const std::optional<std::wstring> path = OnlyFile(drop);
        DragFinish(drop);
        if (target && path)
            Guarded([&] { Take(*target, *path); });
        return 0;
    }
    case WM_KEYDOWN:
        // The key's character (0x0F) follows and is dropped by the key filter, as Ctrl+A's is.
        if (target && wParam == 'O' && ControlAlone()) {
            Guarded([&] { Choose(*target); });
            return 0;
        }
        break;
    case WM_NCDESTROY: delete target; break;
    default: break;
    }
    return CallPreviousProcedure(SweepFieldProc, field, message, wParam, lParam);
}

}  // namespace

void InstallSweepInput(const TQuelmar& window)
{
    for (const auto& [field, firstButton] :
         {std::pair(Control::MaskEdit1, kFreq1Units), std::pair(Control::MaskEdit2, kFreq2Units)}) {
        const HWND edit = window.control(field);
        auto* target = new SweepField{window, edit, firstButton};
        // A field that cannot take files still takes typed input.
        if (!SubclassWindow(edit, SweepFieldProc, target)) {
            delete target;
            continue;
        }
        DragAcceptFiles(edit, TRUE);
    }
}

}  // namespace quelmar
