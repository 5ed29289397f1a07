// One Calculate on a plain form instead of the window: three number texts
// read, both results evaluated, scaled and written, the texts remembered. The
// units are the window's defaults (kHz, kHz, pF) and the event pump is the
// default one, which does nothing, so the figure is the arithmetic and the
// number texts alone.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"

using namespace quelmar;

namespace {

struct Inputs {
    std::u16string freq1, freq2, capacitance;
};

struct Outputs {
    std::u16string capText, capUnit, indText, indUnit;
    bool operator==(const Outputs&) const = default;
};

constexpr int kKilohertzButton = 1;
constexpr int kPicofaradButton = 0;

// For the error message: number texts and unit captions are ASCII; anything else shows as "?".
std::string Ascii(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

Outputs CalculateOnPlainForm(const Inputs& in)
{
    PlainForm form(in.freq1, kKilohertzButton, in.freq2, kKilohertzButton, in.capacitance, kPicofaradButton);
    Calculate(form);
    return {form.texts[kSavedSelfCap], form.capUnitCaption, form.texts[kSavedInductance], form.indUnitCaption};
}

void RunCalculate(benchmark::State& state, const Inputs& in, const Outputs& expected)
{
    ResetFloatingPointUnit();
    LoadDecimalMark(u",");

    // A figure for a wrong calculation would be worthless.
    const Outputs first = CalculateOnPlainForm(in);
    if (!(first == expected)) {
        const std::string message = "unexpected result " + Ascii(first.capText) + ' ' + Ascii(first.capUnit) + ", " +
                                    Ascii(first.indText) + ' ' + Ascii(first.indUnit);
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state) {
        Outputs out = CalculateOnPlainForm(in);
        benchmark::DoNotOptimize(out);
    }
    state.counters["steps"] = CalcState.CapSteps + CalcState.IndSteps;
}

// The window's initial inputs: 4 capacitance steps and 5 inductance steps.
void BM_CalculateDefaults(benchmark::State& state)
{
    RunCalculate(state, {u"984,3", u"919,1", u"3,3"}, {u"22,4626924712059", u"pF", u"1,16392094021808", u"mH"});
}
BENCHMARK(BM_CalculateDefaults);

// A tiny external capacitance: the capacitance scaling runs off its ladder
// (6 steps, no unit text), and a fractional input with more digits is read.
void BM_CalculateTinyCx(benchmark::State& state)
{
    RunCalculate(state, {u"984,3", u"919,1", u"0,0001"}, {u"680,687650642602", u"", u"38,4093910271965", u"H"});
}
BENCHMARK(BM_CalculateTinyCx);

}  // namespace

BENCHMARK_MAIN();
