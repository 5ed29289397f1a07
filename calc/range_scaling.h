#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quelmar {

// The unit texts of the ladders, from the first slot each scaling writes
// (CapUnitNames from slot 1, IndUnitNames from slot 2).
inline constexpr std::array<std::u16string_view, 5> kCapacitanceUnits = {u"mF", u"uF", u"nF", u"pF", u"fF"};
inline constexpr std::array<std::u16string_view, 8> kInductanceUnits = {u"MH", u"kH", u"H",  u"mH",
                                                                        u"uH", u"nH", u"pH", u"fH"};

// Brings a result into range by steps of ×1000 until it is 1 or more and
// gives the unit text of the ladder slot that the step count lands on.
// There is always at least one step. A count beyond the ladder (kLadderSlots)
// gives "".

// SelfCap -> CapScaled, CapSteps; dispatches pending window events after every
// completed step. A negative start value ends with EOverflow once the
// product leaves the binary64 range; a zero one raises EInvalidOp at once
// (FailureKind::kZeroSelfCapacitance): it would never reach 1.
//   SelfCap 2.246269247120587e-11 -> CapScaled 22.462692471205873, "pF"
std::u16string ScaleCapacitance();

// IndQuantity -> IndScaled, IndSteps; dispatches nothing.
//   IndQuantity 1.1639209402180759e-15 -> IndScaled 1.163920940218076, "mH"
std::u16string ScaleInductance();

}  // namespace quelmar
