#pragma once

#include <string>
#include <string_view>

namespace quelmar {

// What a screen reader is told after a completed Calculate, without the focus
// moving, in the current language: each result's name, its number and its
// unit caption, the capacitance first. An empty unit adds no blank.
//   "Eigenkapazität 22,4626924712059 pF, Induktivität 1,16392094021808 mH"
std::u16string ResultAnnouncement(std::u16string_view selfCap, std::u16string_view capUnit,
                                  std::u16string_view inductance, std::u16string_view indUnit);

}  // namespace quelmar
