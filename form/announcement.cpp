/*
 * Builds one sentence from two results: each number is joined to its unit by a blank, then put
 * into the translated template, the capacitance at %1$s, the inductance at %2$s.
 */
#include "form/announcement.h"

#include "text/language.h"
#include "text/texts.h"

namespace quelmar {

namespace {

std::u16string WithUnit(std::u16string_view number, std::u16string_view unit)
{
    std::u16string spoken(number);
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
    // The language's own template: its word order and punctuation may differ.
    const std::u16string first = Substitute(Translate(text::kResultAnnouncement), u"%1$s", WithUnit(selfCap, capUnit));
    // Works on the text the first substitution returned, not on the template.
    return Substitute(first, u"%2$s", WithUnit(inductance, indUnit));
}

}  // namespace quelmar
