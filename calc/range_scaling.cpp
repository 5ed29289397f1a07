#include "calc/range_scaling.h"

#include "calc/calc_state.h"
#include "platform/event_pump.h"
#include "platform/extended.h"
#include "platform/failures.h"

namespace quelmar {

namespace {

// Single-precision constants: both are exact, and the product is formed in
// extended whatever their type.
constexpr float kStepFactor = 1000.0f;
constexpr float kLowerBound = 1.0f;

constexpr int kFirstCapSlot = 1;
constexpr int kFirstIndSlot = 2;

std::u16string UnitText(const std::array<std::u16string, kLadderSlots>& ladder, std::int32_t steps)
{
    return steps < kLadderSlots ? ladder[steps] : std::u16string();
}

template <std::size_t N>
void AssignLadder(std::array<std::u16string, kLadderSlots>& ladder, int firstSlot,
                  const std::array<std::u16string_view, N>& texts)
{
    for (std::size_t i = 0; i < N; ++i)
        ladder[firstSlot + i] = texts[i];
}

// One ×1000 step: the product is formed in extended and rounded to binary64
// when stored, which is where a growing negative value overflows.
void TakeStep(double& scaled) { scaled = StoreToDouble(Mul(scaled, kStepFactor)); }

}  // namespace

std::u16string ScaleCapacitance()
{
    CalcState.CapScaled = CalcState.SelfCap;
    AssignLadder(CalcState.CapUnitNames, kFirstCapSlot, kCapacitanceUnits);
    CalcState.CapSteps = 0;
    // Zero stays zero at every step; the loop would never end.
    if (CalcState.CapScaled == 0.0)
        throw EInvalidOp(FailureKind::kZeroSelfCapacitance);
    do {
        TakeStep(CalcState.CapScaled);
        // The window stays responsive while a long scaling runs.
        DispatchPendingEvents();
        ++CalcState.CapSteps;
    } while (CalcState.CapScaled < kLowerBound);
    return UnitText(CalcState.CapUnitNames, CalcState.CapSteps);
}

std::u16string ScaleInductance()
{
    CalcState.IndScaled = CalcState.IndQuantity;
    AssignLadder(CalcState.IndUnitNames, kFirstIndSlot, kInductanceUnits);
    CalcState.IndSteps = 0;
    if (CalcState.IndScaled == 0.0)
        throw EInvalidOp();
    do {
        TakeStep(CalcState.IndScaled);
        ++CalcState.IndSteps;
    } while (CalcState.IndScaled < kLowerBound);
    return UnitText(CalcState.IndUnitNames, CalcState.IndSteps);
}

}  // namespace quelmar
