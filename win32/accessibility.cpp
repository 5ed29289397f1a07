#include "win32/accessibility.h"

#include <iterator>
#include <string>

#include <initguid.h>  // the annotation's GUIDs, defined once, here

#include <oleacc.h>

#include "platform/guarded.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "win32/text.h"
#include "win32/window_subclass.h"

namespace quelmar {

AccessibleAnnotations::~AccessibleAnnotations()
{
    ForgetSubclassData(OnRequest, this);
    if (services_)
        services_->Release();
    if (comInitialised_)
        CoUninitialize();
}

void AccessibleAnnotations::annotateOnFirstRequest(std::span<const HWND> windows, std::function<void()> annotate)
{
    annotate_ = std::move(annotate);
    // A window that cannot be subclassed is never annotated: a screen reader then hears its
    // caption, as without the service.
    for (HWND window : windows)
        SubclassWindow(window, OnRequest, this);
}

LRESULT CALLBACK AccessibleAnnotations::OnRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT) {
        if (auto* self = static_cast<AccessibleAnnotations*>(SubclassData(window, OnRequest)))
            self->start();
    }
    return CallPreviousProcedure(OnRequest, window, message, wParam, lParam);
}

// Inside the screen reader's request: the annotations stand before the system
// builds the object it answers with.
void AccessibleAnnotations::start()
{
    if (started_)
        return;
    started_ = true;
    // S_FALSE (already initialised here) also needs its CoUninitialize.
    comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
    if (!services_)
        return;
    annotating_ = true;
    // No box here: a modal loop inside a screen reader's cross-process request would hold the
    // reader until the user answered. A failure leaves the window without annotations, and the
    // debugger's log says why.
    RunGuarded(annotate_, [](const Exception& failure) {
        const std::u16string message =
            u"Quelmar: no accessible annotations: " + FailureMessage(failure, kSourceLanguage);
        OutputDebugStringW(Wide(message).c_str());
    });
    annotating_ = false;
}

void AccessibleAnnotations::setName(HWND control, std::u16string_view name)
{
    if (services_)
        services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, Wide(name).c_str());
}

// Notified even before the service starts: a screen reader that listens but
// has not asked yet asks now, and the annotation made then is the new one.
// The first annotations change nothing a reader has heard.
void AccessibleAnnotations::setDescription(HWND control, std::u16string_view description)
{
    if (services_)
        services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                  Wide(description).c_str());
    if (!annotating_)
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleAnnotations::setAlertRole(HWND control)
{
    if (!services_)
        return;
    VARIANT role{};
    role.vt = VT_I4;
    role.lVal = ROLE_SYSTEM_ALERT;
    services_->SetHwndProp(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_ROLE, role);
}

void AccessibleAnnotations::clear(HWND control)
{
    if (!services_)
        return;
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
    services_->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, properties, int(std::size(properties)));
}

void AnnounceAlert(HWND control) { NotifyWinEvent(EVENT_SYSTEM_ALERT, control, OBJID_CLIENT, CHILDID_SELF); }

void AnnounceText(HWND window, std::u16string_view text)
{
    // Below the controls' identifiers (kFirstControlId) and above IDOK and IDCANCEL.
    constexpr int kAnnouncementId = 99;
    HWND label = GetDlgItem(window, kAnnouncementId);
    // Its own group and no tab stop: neither Tab nor the arrow keys ever reach it.
    if (!label)
        label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAnnouncementId)),
                                reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)), nullptr);
    SetWindowTextW(label, Wide(text).c_str());
    AnnounceAlert(label);
}

}  // namespace quelmar
