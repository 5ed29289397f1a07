#pragma once

// COM for the Windows tests and their probe: an apartment for a scope, and whether this system
// keeps names annotated on a window.

#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

namespace quelmar::testing {

class ComApartment {
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

// Whether names annotated on a window reach a reader here (Windows: yes; Wine 8: no).
inline bool AnnotationsWork()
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

}  // namespace quelmar::testing
