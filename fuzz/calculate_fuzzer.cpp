// The Calculate command on any three input texts and units, on a plain form
// instead of the window. The input
// is lines: the first chooses the units by its first three bytes (byte mod 3:
// the first, second or third button of a group, so "110" is kHz, kHz, pF), the
// next three are the texts f1, f2 and Cx as Latin-1.
//
// A run either completes or ends in one of the program's failures. Afterwards
// the control word is the run's own (x87); a completed run shows results scaled
// into [1, 1000) (a result of 1 or more before scaling stays above after its
// one step), non-empty number texts, and a unit text exactly where the ladder
// has one. The event pump runs once per capacitance step and never runs away.
// The same input run twice gives the same outcome.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/input_text.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/support/counting_pump.h"
#include "text/failure_text.h"
#include "text/language.h"

using namespace quelmar;
using namespace quelmar::fuzz;

namespace {

// A negative self-capacitance grows by 10^3 per step from at least the
// smallest denormal (about 10^-324) until it leaves the binary64 range (about
// 10^308): some 211 steps. Far more means the scaling does not end.
constexpr int kMaxDispatches = 300;

// The slots of the unit ladders that hold a text: "mF" … "fF", "MH" … "fH".
constexpr int kFirstCapUnit = 1;
constexpr int kLastCapUnit = 5;
constexpr int kFirstIndUnit = 2;
constexpr int kLastIndUnit = 9;

// Installed for the whole run, as a window's dispatch is.
testing::CountingPump& Pump()
{
    static testing::CountingPump pump;
    return pump;
}

struct Run {
    bool completed = false;
    std::u16string failure;
    std::u16string capUnit, capText, indUnit, indText;
    double capScaled = 0.0, indScaled = 0.0;
    int capSteps = 0, indSteps = 0;

    bool operator==(const Run&) const = default;
};

std::string Describe(const Run& r)
{
    return Utf8(r.completed ? r.capText + u' ' + r.capUnit + u' ' + r.indText + u' ' + r.indUnit : r.failure);
}

// One Calculate from a fresh state, with the checked buttons given as indices.
Run RunCalculate(const std::array<int, 3>& units, const std::array<std::u16string, 3>& texts)
{
    CalcState = CalcStateRecord{};
    Pump().count = 0;
    PlainForm form(texts[0], units[0], texts[1], units[1], texts[2], units[2]);
    Run run;
    try {
        Calculate(form);
        run.completed = true;
    } catch (const Exception& failure) {
        run.failure = FailureMessage(failure, kSourceLanguage);
        Require(!run.failure.empty(), "failure without a message");
    }
#if defined(QUELMAR_EXTENDED_X87)
    Require(x87::CurrentControlWord() == x87::kControlWord, "control word not the run's own after the run",
            Hex(x87::CurrentControlWord()));
#endif
    // A step that fails fails before its dispatch, so this holds on every run.
    Require(Pump().count == CalcState.CapSteps, "not one dispatch per capacitance step");
    if (run.completed)
        Require(CalcState.SavedTexts == form.texts, "remembered texts differ from those shown");
    run.capUnit = form.capUnitCaption;
    run.capText = form.texts[kSavedSelfCap];
    run.indUnit = form.indUnitCaption;
    run.indText = form.texts[kSavedInductance];
    run.capScaled = CalcState.CapScaled;
    run.indScaled = CalcState.IndScaled;
    run.capSteps = CalcState.CapSteps;
    run.indSteps = CalcState.IndSteps;
    return run;
}

void CheckScaled(double scaled, int steps, const std::u16string& unit, int firstUnit, int lastUnit,
                 const std::u16string& text, const Run& run)
{
    Require(steps >= 1, "no scaling step", Describe(run));
    Require(scaled >= 1.0 && (steps == 1 || scaled < 1000.0), "scaled result out of [1, 1000)", Describe(run));
    Require(!text.empty(), "empty number text", Describe(run));
    Require(unit.empty() == (steps < firstUnit || steps > lastUnit), "unit text off the ladder", Describe(run));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetFloatingPointUnit();
    UseDecimalMark(u',');
    Pump().onDispatch = [] { Require(Pump().count < kMaxDispatches, "the capacitance scaling does not end"); };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> lines = SplitLines({reinterpret_cast<const char*>(data), size});
    const std::array<int, 3> units = UnitsFromLine(lines[0]);
    std::array<std::u16string, 3> texts;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A separator beyond the third text stays in it.
        if (i > 3)
            texts[2] += u'\n';
        texts[std::min<std::size_t>(i - 1, 2)] += Latin1(lines[i]);
    }

    const Run first = RunCalculate(units, texts);
    if (first.completed) {
        CheckScaled(first.capScaled, first.capSteps, first.capUnit, kFirstCapUnit, kLastCapUnit, first.capText, first);
        CheckScaled(first.indScaled, first.indSteps, first.indUnit, kFirstIndUnit, kLastIndUnit, first.indText, first);
    }
    const Run second = RunCalculate(units, texts);
    Require(first == second, "the same input gave another outcome", Describe(first) + " / " + Describe(second));
    return 0;
}
