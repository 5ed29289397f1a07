#include "form/announcement.h"

#include "form/window_description.h"

namespace quelmar {

namespace {

std::u16string Spoken(Control field, std::u16string_view number, std::u16string_view unit)
{
    std::u16string spoken = AccessibleName(field);
    spoken += u' ';
    spoken += number;
    if (!unit.empty()) {
        spoken += u' ';
        spoken += unit;
    }
    return spoken;
}

}  // namespace

std::u16string ResultAnnouncement(std::u16string_view selfCap, std::u16string_view capUnit,
                                  std::u16string_view inductance, std::u16string_view indUnit)
{
    return Spoken(Control::Edit1, selfCap, capUnit) + u", " + Spoken(Control::Edit2, inductance, indUnit);
}

}  // namespace quelmar
