// A frequency from a sweep file into the f1 and f2 fields of the Win32 window in this process: a
// file dropped on a field arrives as the shell delivers it (WM_DROPFILES with an HDROP of
// DROPFILES and wide names), in German and in English; a refused file is reported in the failure
// box and leaves the window as it was. Ctrl+O and the common dialog are driven end to end
// (run_e2e_windows.py, sweep_file).
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
#include <initguid.h>
#include <windows.h>
// After windows.h, which they need.
#include <oleacc.h>
#include <shlobj.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "form/window_description.h"
#include "input/range_guard.h"
#include "tests/core/core_testing.h"
#include "tests/core/sweep_model.h"
#include "tests/win32/box_reader.h"
#include "tests/win32/com_testing.h"
#include "tests/win32/screen_reader.h"
#include "text/language.h"
#include "text/texts.h"
#include "win32/application.h"
#include "win32/text.h"
#include "win32/tquelmar.h"

namespace quelmar {

namespace {

using namespace std::chrono_literals;
using testing::AnnotationsWork;
using testing::BoxReader;
using testing::CoilModel;
using testing::ComApartment;
using testing::EventListener;
using testing::Grid;
using testing::Spacing;
using testing::SpokenDescription;
using testing::SpokenName;
using testing::TouchstoneText;

// 1.5 µH with 2 pF of its own: 91.888 MHz alone, 56.446 MHz with the window's default 3.3 pF across it.
constexpr CoilModel kCoil{1.5e-6, 2e-12, 0.0, 0.0};
constexpr CoilModel kCoilWithCx{1.5e-6, 5.3e-12, 0.0, 0.0};

std::string Sweep(const CoilModel& coil)
{
    const double f0 = coil.Resonance();
    return TouchstoneText(coil, Grid(0.2 * f0, 2 * f0, 201, Spacing::kLinear), {"MHz", 'S', "MA", false});
}

// A folder of its own under the user's temporary folder, with a name that no code page holds;
// removed with its files.
class Folder {
public:
    Folder()
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        path_ = std::wstring(temp) + L"quelmar Messung \u00b5H \u0416 " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~Folder()
    {
        for (const std::wstring& file : files_)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(path_.c_str());
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::wstring write(const std::wstring& name, const std::string& content)
    {
        const std::wstring file = path_ + L"\\" + name;
        const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        REQUIRE(handle != INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(handle, content.data(), DWORD(content.size()), &written, nullptr);
        CloseHandle(handle);
        REQUIRE(written == content.size());
        files_.push_back(file);
        return file;
    }

private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

// Drops `paths` on `field` as the shell does: one HDROP, which the receiver frees with DragFinish.
void Drop(HWND field, const std::vector<std::wstring>& paths)
{
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    names += L'\0';
    const std::size_t bytes = names.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
    REQUIRE(memory);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), bytes);
    GlobalUnlock(memory);
    SendMessageW(field, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// The language for the test's scope; German again after it.
class Speaking {
public:
    explicit Speaking(std::string_view language) { SetLanguage(language); }
    ~Speaking() { SetLanguage(kSourceLanguage); }
};

double Number(std::u16string text)
{
    for (char16_t& c : text) {
        if (c == u',')
            c = u'.';
    }
    return std::stod(std::string(text.begin(), text.end()));
}

std::u16string Text(const TQuelmar& window, Control control) { return WindowText(window.control(control)); }

}  // namespace

TEST_CASE("a sweep file dropped on a frequency field fills it as typed, and a screen reader hears it")
{
    LoadRegionalDecimalMark();
    SetWarningPauseForTesting(0ms);
    const ComApartment apartment;
    Folder folder;
    const std::wstring alone = folder.write(L"Spule \u00e4\u0416.s1p", Sweep(kCoil));
    const std::wstring withCx = folder.write(L"spule mit Cx.s1p", Sweep(kCoilWithCx));
    EventListener listener;

    SUBCASE("German")
    {
        TQuelmar window(GetModuleHandleW(nullptr));
        window.show(SW_SHOWNORMAL);
        // The shell drops files only on windows that say they take them.
        for (const Control field : {Control::MaskEdit1, Control::MaskEdit2, Control::MaskEdit3})
            CHECK(bool(GetWindowLongW(window.control(field), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) ==
                  (field != Control::MaskEdit3));
        Drop(window.control(Control::MaskEdit1), {alone});
        CHECK(Text(window, Control::MaskEdit1).substr(0, 6) == u"91,888");
        CHECK(window.isUnitChecked(kFreq1Units + 2));
        CHECK_FALSE(window.isUnitChecked(kFreq1Units + 1));
        CHECK(GetFocus() == window.control(Control::MaskEdit1));
        const std::u16string heard = SpokenName(listener.takeLast(EVENT_SYSTEM_ALERT));
        CHECK(heard.starts_with(u"Resonanzfrequenz 91,888"));
        CHECK(heard.ends_with(u" MHz aus Spule \u00e4\u0416.s1p eingesetzt"));

        // The same file again is announced again; the other field and its units are untouched.
        Drop(window.control(Control::MaskEdit1), {alone});
        CHECK(SpokenName(listener.takeLast(EVENT_SYSTEM_ALERT)) == heard);
        CHECK(Text(window, Control::MaskEdit2) == u"919,1");
        CHECK(window.isUnitChecked(kFreq2Units + 1));
    }

    SUBCASE("English, both fields, then Calculate gives the coil back")
    {
        const Speaking english("en");
        TQuelmar window(GetModuleHandleW(nullptr));
        window.show(SW_SHOWNORMAL);
        Drop(window.control(Control::MaskEdit1), {alone});
        Drop(window.control(Control::MaskEdit2), {withCx});
        // The regional settings are German: the number keeps their comma.
        CHECK(Text(window, Control::MaskEdit2).substr(0, 6) == u"56,446");
        CHECK(window.isUnitChecked(kFreq2Units + 2));
        const std::u16string heard = SpokenName(listener.takeLast(EVENT_SYSTEM_ALERT));
        CHECK(heard.starts_with(u"Resonant frequency with external capacitance 56,446"));
        CHECK(heard.ends_with(u" MHz filled in from spule mit Cx.s1p"));
        SendMessageW(window.control(Control::Button1), BM_CLICK, 0, 0);
        CHECK(std::abs(Number(window.text(kSavedSelfCap)) / 2 - 1) < 1e-5);
        CHECK(Text(window, Control::CLabel) == u"pF");
        CHECK(std::abs(Number(window.text(kSavedInductance)) / 1.5 - 1) < 1e-5);
        CHECK(Text(window, Control::LLabel) == u"uH");
        // The filled texts are what Calculate remembers, as typed ones are.
        CHECK(CalcState.SavedTexts[kSavedFreq2] == Text(window, Control::MaskEdit2));
        // Where the system keeps annotations, the frequency fields tell of the keyboard's way to a file.
        if (AnnotationsWork()) {
            for (const Control field : {Control::MaskEdit1, Control::MaskEdit2})
                CHECK(SpokenDescription(window.control(field)) == u"Ctrl+O opens a sweep file (Touchstone)");
        }
    }
}

TEST_CASE("a refused file is reported in the window's language and leaves the window as it was")
{
    struct Case {
        const char* language;
        const wchar_t* file;
        std::string content;
        std::u16string report;
    };
    const Case cases[] = {
        {"de", L"a.s1p", "# MHz S RI\n2 0 0\n1 0 0\n",
         u"Die Datei 'a.s1p' wurde nicht übernommen: Zeile 3: Die Frequenz steigt nicht an."},
        {"en", L"b.s1p", "# MHz S RI\n1 0.5 -0.5\n2 0.4 -0.6\n",
         u"The file 'b.s1p' was not used: No resonance in this sweep."},
        {"de", L"c.s2p",
         std::string("\x7f"
                     "ELF\x02\x01\x01\x00",
                     8),
         u"Die Datei 'c.s2p' wurde nicht übernommen: Zeile 1: Keine Textdatei."},
        // A file that cannot be opened (it is gone) gives nothing to read.
        {"de", L"missing.s1p", "",
         u"Die Datei 'missing.s1p' wurde nicht übernommen: Die Datei enthält keine Messpunkte."},
    };
    LoadRegionalDecimalMark();
    SetWarningPauseForTesting(0ms);
    Folder folder;
    for (const Case& c : cases) {
        CAPTURE(c.language);
        CAPTURE(Utf8(c.file));
        const Speaking speaking(c.language);
        std::wstring path = folder.write(c.file, c.content);
        if (c.content.empty())
            DeleteFileW(path.c_str());
        TQuelmar window(GetModuleHandleW(nullptr));
        window.show(SW_SHOWNORMAL);
        for (const Control field : {Control::MaskEdit1, Control::MaskEdit2}) {
            BoxReader box;
            Drop(window.control(field), {path});
            CHECK(box.text() == c.report);
        }
        CHECK(Text(window, Control::MaskEdit1) == u"984,3");
        CHECK(Text(window, Control::MaskEdit2) == u"919,1");
        CHECK(window.isUnitChecked(kFreq1Units + 1));
        CHECK(window.isUnitChecked(kFreq2Units + 1));
    }
}

TEST_CASE("a drop of several files at once is no sweep file: nothing happens")
{
    LoadRegionalDecimalMark();
    Folder folder;
    const std::wstring one = folder.write(L"one.s1p", Sweep(kCoil));
    const std::wstring two = folder.write(L"two.s1p", Sweep(kCoilWithCx));
    TQuelmar window(GetModuleHandleW(nullptr));
    window.show(SW_SHOWNORMAL);
    BoxReader box;
    Drop(window.control(Control::MaskEdit1), {one, two});
    CHECK(box.text().empty());
    CHECK(Text(window, Control::MaskEdit1) == u"984,3");
    CHECK(window.isUnitChecked(kFreq1Units + 1));
}

}  // namespace quelmar
