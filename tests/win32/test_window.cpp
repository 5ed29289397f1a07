// The Win32 window in this process, where the system's own services can be asked about it:
// what screen readers get for its controls, and the decimal mark when the regional settings change.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
#include <initguid.h>
#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "form/window_description.h"
#include "platform/decimal_mark.h"
#include "tests/core/core_testing.h"
#include "tests/win32/com_testing.h"
#include "tests/win32/screen_reader.h"
#include "win32/accessibility.h"
#include "win32/application.h"
#include "win32/text.h"
#include "win32/tquelmar.h"
#include "win32/window_subclass.h"

namespace quelmar {

namespace {

using testing::AnnotationsWork;
using testing::ComApartment;
using testing::DispatchPending;
using testing::EventListener;
using testing::SpokenDescription;
using testing::SpokenName;
using testing::SpokenRole;

// The label that names a field.
Control LabelOf(Control field)
{
    for (const ControlDescription& d : kControls) {
        if (d.labels == field)
            return d.id;
    }
    return field;
}

class RegionalDecimalSeparator {
public:
    RegionalDecimalSeparator() { GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, 8); }
    ~RegionalDecimalSeparator() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_); }
    void set(const wchar_t* mark) { REQUIRE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, mark)); }

private:
    wchar_t saved_[8] = {};
};

}  // namespace

TEST_CASE("a field is named by its label, or by the annotation that drops the label's dots")
{
    const ComApartment apartment;
    const TQuelmar window(GetModuleHandleW(nullptr));
    const bool annotated = AnnotationsWork();
    for (const ControlDescription& d : kControls) {
        if (d.kind != ControlKind::InputField && d.kind != ControlKind::ResultField &&
            d.kind != ControlKind::RadioButton)
            continue;
        CAPTURE(d.name);
        // Without annotations the system names a field after the label just before it, and a
        // button after its caption.
        const std::u16string fallback =
            d.kind == ControlKind::RadioButton ? InitialCaption(d.id) : std::u16string(Describe(LabelOf(d.id)).caption);
        CHECK(SpokenName(window.control(d.id)) == (annotated ? AccessibleName(d.id) : fallback));
    }
}

TEST_CASE("the annotations are made on the first request for an accessible object, before it is answered")
{
    const ComApartment apartment;  // for AnnotationsWork; the service's own start only adds to it
    const HWND parent = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const HWND label =
        CreateWindowExW(0, L"STATIC", L"Label", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
    const HWND field = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 20, 50, 20, parent, nullptr, nullptr, nullptr);
    {
        AccessibleAnnotations annotations;
        int made = 0;
        const HWND watched[] = {parent, label, field};
        annotations.annotateOnFirstRequest(watched, [&] {
            ++made;
            annotations.setName(field, u"Feld");
        });
        CHECK_FALSE(annotations.started());
        CHECK(made == 0);

        const std::u16string first = SpokenName(field);
        CHECK(annotations.started());
        CHECK(made == 1);
        const bool annotated = AnnotationsWork();
        CHECK(first == (annotated ? u"Feld" : u"Label"));
        SpokenName(parent);
        SpokenName(label);
        CHECK(made == 1);
    }
    DestroyWindow(parent);
}

namespace {

// Two procedures in front of a window: each notes a WM_USER that passes it, with its data there.
std::vector<std::pair<char, int>> passed;

template <char Name>
LRESULT CALLBACK NotingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        const auto* data = static_cast<const int*>(SubclassData(window, NotingProcedure<Name>));
        passed.emplace_back(Name, data ? *data : 0);
    }
    return CallPreviousProcedure(NotingProcedure<Name>, window, message, wParam, lParam);
}

}  // namespace

TEST_CASE("procedures in front of a window each run once, newest first, then the window's own")
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"Text", 0, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    int one = 1, two = 2, three = 3;
    SubclassWindow(window, NotingProcedure<'a'>, &one);
    SubclassWindow(window, NotingProcedure<'b'>, &two);
    // Again in front of the same window: new data, not a second place in the chain.
    SubclassWindow(window, NotingProcedure<'a'>, &three);

    passed.clear();
    SendMessageW(window, WM_USER, 0, 0);
    CHECK(passed == std::vector<std::pair<char, int>>{{'b', 2}, {'a', 3}});
    CHECK(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0) == 4);

    ForgetSubclassData(NotingProcedure<'a'>, &three);
    passed.clear();
    SendMessageW(window, WM_USER, 0, 0);
    CHECK(passed == std::vector<std::pair<char, int>>{{'b', 2}, {'a', 0}});

    DestroyWindow(window);
    CHECK(SubclassData(window, NotingProcedure<'b'>) == nullptr);
}

TEST_CASE("a screen reader hears the window's alerts and gets its names, before and after it first asks")
{
    const ComApartment apartment;  // for AnnotationsWork
    TQuelmar window(GetModuleHandleW(nullptr));
    window.show(SW_SHOWNORMAL);
    DispatchPending();

    // Before anyone asked: what changes is announced all the same.
    EventListener listener;
    window.showWarning();
    CHECK(listener.take(EVENT_SYSTEM_ALERT, window.control(Control::Label6)) == 1);
    window.hideWarning();
    window.setCapUnitCaption(u"nF");
    CHECK(listener.take(EVENT_OBJECT_DESCRIPTIONCHANGE, window.control(Control::Edit1)) == 1);

    // The first request, to a field rather than the window, is answered with the annotations.
    const std::u16string firstName = SpokenName(window.control(Control::MaskEdit2));
    const bool annotated = AnnotationsWork();
    CHECK(firstName == (annotated ? AccessibleName(Control::MaskEdit2)
                                  : std::u16string(Describe(LabelOf(Control::MaskEdit2)).caption)));
    if (annotated) {
        // The annotations are the window's state when they are made, not the one at start.
        CHECK(SpokenDescription(window.control(Control::Edit1)) == u"nF");
        CHECK(SpokenRole(window.control(Control::Label6)) == ROLE_SYSTEM_ALERT);
    }
    CHECK(SpokenName(window.control(Control::Label6)) ==
          (annotated ? AccessibleName(Control::Label6) : InitialCaption(Control::Label6)));

    // And after it.
    window.showWarning();
    CHECK(listener.take(EVENT_SYSTEM_ALERT, window.control(Control::Label6)) == 1);
    window.hideWarning();
    window.setCapUnitCaption(u"pF");
    CHECK(listener.take(EVENT_OBJECT_DESCRIPTIONCHANGE, window.control(Control::Edit1)) == 1);
    if (annotated)
        CHECK(SpokenDescription(window.control(Control::Edit1)) == u"pF");
    CHECK(SpokenName(window.control(Control::RB5)) ==
          (annotated ? AccessibleName(Control::RB5) : InitialCaption(Control::RB5)));
}

TEST_CASE("a change of the regional settings brings their decimal mark, for the next texts")
{
    RegionalDecimalSeparator separator;
    separator.set(L",");
    LoadRegionalDecimalMark();
    const TQuelmar window(GetModuleHandleW(nullptr));
    CHECK(DecimalMark() == u',');
    CHECK(window.text(kSavedFreq1) == u"984,3");

    separator.set(L".");
    SendMessageW(window.handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    CHECK(DecimalMark() == u'.');
    // The texts already shown keep their mark.
    CHECK(window.text(kSavedFreq1) == u"984,3");

    separator.set(L",");
    SendMessageW(window.handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    CHECK(DecimalMark() == u',');
}

}  // namespace quelmar
