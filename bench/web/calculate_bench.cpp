// One Calculate on the window's defaults (984,3 kHz, 919,1 kHz, 3,3 pF) on a
// plain form, as the page's core runs it: built with emcc on the MPFR backend
// and run under node. Google Benchmark does not build for WebAssembly, so a
// plain clock loop: batches of calls, the time per call of each batch, and
// the minimum and median over the batches.
//   node build-web/bench/web/calculate_bench.js [BATCHES [CALLS_PER_BATCH]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"

using namespace quelmar;

namespace {

constexpr int kKilohertzButton = 1;
constexpr int kPicofaradButton = 0;
constexpr int kDefaultBatches = 200;
constexpr int kDefaultCalls = 50;
// Untimed calls first: node starts WebAssembly on its baseline compiler and swaps in the optimised
// code while it runs.
constexpr int kWarmUpCalls = 2000;

// What a Calculate on the defaults shows; a figure for a wrong result would be worthless.
const std::u16string kExpectedSelfCap = u"22,4626924712059";
const std::u16string kExpectedInductance = u"1,16392094021808";

bool CalculateDefaults()
{
    PlainForm form(u"984,3", kKilohertzButton, u"919,1", kKilohertzButton, u"3,3", kPicofaradButton);
    Calculate(form);
    return form.texts[kSavedSelfCap] == kExpectedSelfCap && form.texts[kSavedInductance] == kExpectedInductance;
}

}  // namespace

int main(int argc, char** argv)
{
    const int batches = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBatches;
    const int calls = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultCalls;
    ResetFloatingPointUnit();
    LoadDecimalMark(u",");
    if (!CalculateDefaults()) {
        std::fprintf(stderr, "Calculate on the defaults gave unexpected texts\n");
        return 1;
    }

    bool allRight = true;
    for (int i = 0; i < kWarmUpCalls; ++i)
        allRight &= CalculateDefaults();

    using Clock = std::chrono::steady_clock;
    std::vector<double> nanoseconds;
    for (int b = 0; b < batches; ++b) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            allRight &= CalculateDefaults();
        const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
        nanoseconds.push_back(elapsed.count() / calls);
    }
    if (!allRight) {
        std::fprintf(stderr, "a Calculate in the loop gave unexpected texts\n");
        return 1;
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    std::printf("Calculate on the defaults, %d batches of %d: min %.0f ns, median %.0f ns per call\n", batches, calls,
                nanoseconds.front(), nanoseconds[nanoseconds.size() / 2]);
    return 0;
}
