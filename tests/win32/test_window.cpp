// The Win32 window in this process, where the system's own services can be asked about it:
// what screen readers get for its controls, and the decimal mark when the regional settings change.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
#include <initguid.h>
#include <oleacc.h>
#include <windows.h>

#include <string>

#include "form/window_description.h"
#include "platform/decimal_mark.h"
#include "tests/core/core_testing.h"
#include "win32/application.h"
#include "win32/text.h"
#include "win32/tquelmar.h"

namespace quelmar {

namespace {

class ComApartment {
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

// Whether this system takes names annotated on a window (Windows does; Wine 8 does not).
bool AnnotationsWork()
{
    const HWND scratch = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    IAccPropServices* services = nullptr;
    bool works = SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                            reinterpret_cast<void**>(&services)));
    if (works) {
        works = SUCCEEDED(services->SetHwndPropStr(scratch, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, L"x"));
        services->Release();
    }
    DestroyWindow(scratch);
    return works;
}

// The name a screen reader reads for a control, through the system's accessible object of it.
std::u16string SpokenName(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible))))
        return u"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    accessible->get_accName(self, &name);
    accessible->Release();
    const std::u16string spoken = name ? Utf16(name) : u"";
    SysFreeString(name);
    return spoken;
}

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
