#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelmar {

// Slots of each unit ladder (CapUnitNames, IndUnitNames).
inline constexpr int kLadderSlots = 16;

// The window's five number texts, in the order SavedTexts keeps them.
enum SavedTextPosition : int {
    kSavedFreq1 = 0,
    kSavedFreq2 = 1,
    kSavedCapacitance = 2,
    kSavedSelfCap = 3,
    kSavedInductance = 4,
};
inline constexpr int kWindowTextCount = 5;

// The texts the window starts with: the default inputs and exactly what a
// Calculate on them shows, written here with a decimal comma.
inline constexpr std::array<std::u16string_view, kWindowTextCount> kInitialTexts = {
    u"984,3", u"919,1", u"3,3", u"22,4626924712059", u"1,16392094021808",
};

// The initial texts as the window shows them: with the decimal mark in force.
std::array<std::u16string, kWindowTextCount> InitialTexts();

// The one record through which the window's handlers share their data.
struct CalcStateRecord {
    double SelfCap = 0.0;      // farads
    double CapScaled = 0.0;    // the number shown in Edit1
    double IndQuantity = 0.0;  // henries × 1e-12
    double IndScaled = 0.0;    // the number shown in Edit2
    double Freq1Factor = 0.0;  // hertz per unit typed
    double Freq2Factor = 0.0;  // hertz per unit typed
    double CapFactor = 0.0;    // farads per unit typed
    double Omega1Sq = 0.0;     // 1/s²
    double Omega2Sq = 0.0;     // 1/s²
    double CapRatio = 0.0;     // self-capacitance in units of the external one
    double OmegaSqDiff = 0.0;  // Omega1Sq − Omega2Sq
    std::int32_t CapSteps = 0;
    std::int32_t IndSteps = 0;
    std::array<std::u16string, kLadderSlots> IndUnitNames;
    std::array<std::u16string, kLadderSlots> CapUnitNames;
    // MaskEdit1, MaskEdit2, MaskEdit3, Edit1, Edit2. A window, once it shows
    // its initial texts, remembers them here (RememberInitialTexts), so that a
    // refused input right after start restores those instead of emptying the
    // fields.
    std::array<std::u16string, kWindowTextCount> SavedTexts;
};

extern CalcStateRecord CalcState;

// SavedTexts := InitialTexts(), as a window does once it shows them.
void RememberInitialTexts();

// UNIT FACTORS

inline constexpr double kHertz = 1.0;
inline constexpr double kKilohertz = 1000.0;
inline constexpr double kMegahertz = 1000000.0;
inline constexpr double kPicofarad = 1e-12;
inline constexpr double kNanofarad = 1e-9;
inline constexpr double kMicrofarad = 1e-6;

// The unit radio buttons RB1 … RB9 (index 0 … 8), three to a group: the
// factor each one sets, its value and its caption. The unit selectors, the
// Calculate command and both windows take them from this table.
struct UnitButton {
    double CalcStateRecord::*factor;
    double value;
    std::u16string_view caption;
};
inline constexpr int kUnitsPerGroup = 3;
inline constexpr std::array<UnitButton, 3 * kUnitsPerGroup> kUnitButtons = {{
    {&CalcStateRecord::Freq1Factor, kHertz, u"Hz"},
    {&CalcStateRecord::Freq1Factor, kKilohertz, u"kHz"},
    {&CalcStateRecord::Freq1Factor, kMegahertz, u"MHz"},
    {&CalcStateRecord::Freq2Factor, kHertz, u"Hz"},
    {&CalcStateRecord::Freq2Factor, kKilohertz, u"kHz"},
    {&CalcStateRecord::Freq2Factor, kMegahertz, u"MHz"},
    {&CalcStateRecord::CapFactor, kPicofarad, u"pF"},
    {&CalcStateRecord::CapFactor, kNanofarad, u"nF"},
    {&CalcStateRecord::CapFactor, kMicrofarad, u"uF"},
}};
// The first button of each group.
inline constexpr int kFreq1Units = 0;
inline constexpr int kFreq2Units = kFreq1Units + kUnitsPerGroup;
inline constexpr int kCapUnits = kFreq2Units + kUnitsPerGroup;

// Stores the factor of unit button `button`.
void SelectUnit(int button);

}  // namespace quelmar
