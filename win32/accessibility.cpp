#include "win32/accessibility.h"

#include <iterator>
#include <string>

#include <initguid.h>  // the annotation's GUIDs, defined once, here

#include <oleacc.h>

#include "win32/text.h"

namespace quelmar {

AccessibleAnnotations::AccessibleAnnotations()
{
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

AccessibleAnnotations::~AccessibleAnnotations()
{
    if (services_)
        services_->Release();
}

void AccessibleAnnotations::setName(HWND control, std::u16string_view name)
{
    if (services_)
        services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, Wide(name).c_str());
}

void AccessibleAnnotations::setDescription(HWND control, std::u16string_view description)
{
    if (!services_)
        return;
    services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION, Wide(description).c_str());
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleAnnotations::setAlertRole(HWND control)
{
    if (!services_)
        return;
    VARIANT role;
    VariantInit(&role);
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

}  // namespace quelmar
