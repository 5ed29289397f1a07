#pragma once

#include <array>
#include <cstdint>

#include <QString>

namespace quelmar {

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
    std::array<QString, 16> IndUnitNames;
    std::array<QString, 16> CapUnitNames;
    // MaskEdit1, MaskEdit2, MaskEdit3, Edit1, Edit2. Before the first
    // Calculate they hold the window's initial texts, so that a refused input
    // right after start restores those instead of emptying the fields.
    std::array<QString, 5> SavedTexts = {
        QStringLiteral("984,3"),
        QStringLiteral("919,1"),
        QStringLiteral("3,3"),
        QStringLiteral("22,4626924712059"),
        QStringLiteral("1,16392094021808"),
    };
};

extern CalcStateRecord CalcState;

// Positions in SavedTexts.
enum SavedTextPosition : int {
    kSavedFreq1 = 0,
    kSavedFreq2 = 1,
    kSavedCapacitance = 2,
    kSavedSelfCap = 3,
    kSavedInductance = 4,
};

// The unit factors the selectors and the Calculate command store, in the
// order of the buttons RB1 … RB9.
inline constexpr double kHertz = 1.0;
inline constexpr double kKilohertz = 1000.0;
inline constexpr double kMegahertz = 1000000.0;
inline constexpr double kPicofarad = 1e-12;
inline constexpr double kNanofarad = 1e-9;
inline constexpr double kMicrofarad = 1e-6;

}  // namespace quelmar
