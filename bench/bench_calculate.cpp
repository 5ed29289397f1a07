// One Calculate on a plain form instead of the window: three number texts
// read, both results evaluated, scaled and written, the texts remembered. The
// units are the window's defaults (kHz, kHz, pF) and the event pump is the
// default one, which does nothing, so the figure is the arithmetic and the
// number texts alone.
#include <benchmark/benchmark.h>

#include <QString>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"

using namespace quelmar;

namespace {

struct Inputs {
    QString freq1, freq2, capacitance;
};

struct Outputs {
    QString capText, capUnit, indText, indUnit;
    bool operator==(const Outputs&) const = default;
};

constexpr int kKilohertzButton = 1;
constexpr int kPicofaradButton = 0;

Outputs CalculateOnPlainForm(const Inputs& in)
{
    PlainForm form(in.freq1, kKilohertzButton, in.freq2, kKilohertzButton, in.capacitance, kPicofaradButton);
    Calculate(form);
    return {form.texts[kSavedSelfCap], form.capUnit, form.texts[kSavedInductance], form.indUnit};
}

void RunCalculate(benchmark::State& state, const Inputs& in, const Outputs& expected)
{
    ResetFloatingPointUnit();
    SetDecimalMark(u',');

    // A figure for a wrong calculation would be worthless.
    const Outputs first = CalculateOnPlainForm(in);
    if (!(first == expected)) {
        state.SkipWithError(qPrintable(QStringLiteral("unexpected result %1 %2, %3 %4")
                                           .arg(first.capText, first.capUnit, first.indText, first.indUnit)));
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
    RunCalculate(state, {QStringLiteral("984,3"), QStringLiteral("919,1"), QStringLiteral("3,3")},
                 {QStringLiteral("22,4626924712059"), QStringLiteral("pF"), QStringLiteral("1,16392094021808"),
                  QStringLiteral("mH")});
}
BENCHMARK(BM_CalculateDefaults);

// A tiny external capacitance: the capacitance scaling runs off its ladder
// (6 steps, no unit text), and a fractional input with more digits is read.
void BM_CalculateTinyCx(benchmark::State& state)
{
    RunCalculate(
        state, {QStringLiteral("984,3"), QStringLiteral("919,1"), QStringLiteral("0,0001")},
        {QStringLiteral("680,687650642602"), QString(), QStringLiteral("38,4093910271965"), QStringLiteral("H")});
}
BENCHMARK(BM_CalculateTinyCx);

}  // namespace

BENCHMARK_MAIN();
