// Number texts against glibc on the same numbers: ReadNumberText against
// strtold (the same text with "."), WriteNumberText against "%.15Lg". The
// glibc routines compute in the x87 format only on x86, so they run with the
// x87 backend alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number_text.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"

using namespace quelmar;

namespace {

// Two sets each: what the fields hold (Arg 0), and extremes (Arg 1).
const std::vector<std::vector<const char*>> kTexts = {
    {"984,3", "919,1", "3,3", "22,4626924712059", "1,16392094021808", "0,0001", "123456789012345", "2,5e-3"},
    {"1E0500", "1,18E4932", "4,94065645841247E-324", "1234567890123456789012345678901234567890"},
};

// The outer index is the benchmark's Arg, as in kTexts. fromBits sets sign, exponent and
// significand directly, for values that a double literal would round or could not reach.
const std::vector<std::vector<Extended>> kValues = {
    {22.462692471205873, 1.163920940218076, 1.0 / 3, 148.8612628460765, Extended::fromBits(0x4008, 0xF613333333333333),
     -2.5, 100.0, 0.0001},
    {0.00001, 1234567890123445.0, 9.95e-265, Extended::fromBits(0x414B, 0x924D692CA61BE758),
     Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF), std::numeric_limits<double>::denorm_min()},
};

// Widens char by char, which is enough because the texts are ASCII. Callers do this before the
// timed loop, so the conversion is not measured.
std::vector<std::u16string> CommaTexts(std::int64_t set)
{
    std::vector<std::u16string> texts;
    for (std::string_view text : kTexts[set])
        texts.emplace_back(text.begin(), text.end());
    return texts;
}

void BM_ReadNumberText(benchmark::State& state)
{
    ResetFloatingPointUnit();
    // Has to match the comma in kTexts.
    LoadDecimalMark(u",");
    const std::vector<std::u16string> texts = CommaTexts(state.range(0));
    for (auto _ : state)
        for (const std::u16string& text : texts)
            benchmark::DoNotOptimize(ReadNumberText(text));
    // Counts numbers, not passes, because the sets differ in length: 1000 iterations are 8000
    // items for Arg 0 but 4000 for Arg 1.
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}
BENCHMARK(BM_ReadNumberText)->Arg(0)->Arg(1);

#if defined(QUELMAR_EXTENDED_X87)
// strtold takes its decimal mark from the C locale, which is "." unless the program sets another;
// given "984,3" it would stop at the comma and read 984. The loop variable is a copy, so kTexts
// keeps its commas.
std::vector<std::string> DotTexts(std::int64_t set)
{
    std::vector<std::string> texts;
    for (std::string text : kTexts[set]) {
        for (char& c : text)
            if (c == ',')
                c = '.';
        texts.push_back(text);
    }
    return texts;
}

void BM_strtold(benchmark::State& state)
{
    ResetFloatingPointUnit();
    const std::vector<std::string> texts = DotTexts(state.range(0));
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}
BENCHMARK(BM_strtold)->Arg(0)->Arg(1);
#endif

void BM_WriteNumberText(benchmark::State& state)
{
    ResetFloatingPointUnit();
    LoadDecimalMark(u",");
    const std::vector<Extended>& values = kValues[state.range(0)];
    for (auto _ : state)
        for (Extended value : values)
            benchmark::DoNotOptimize(WriteNumberText(value));
    // 8 values a pass for Arg 0, 6 for Arg 1.
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}
BENCHMARK(BM_WriteNumberText)->Arg(0)->Arg(1);

#if defined(QUELMAR_EXTENDED_X87)
void BM_snprintf(benchmark::State& state)
{
    ResetFloatingPointUnit();
    // Ample for "%.15Lg": sign, 15 digits, point and an exponent such as e-4932 come to 23
    // characters.
    char buffer[64];
    // The L in the format calls for a native long double, so each Extended is rebuilt from its
    // bits, ahead of the timed loop.
    std::vector<x87::Value> values;
    for (Extended value : kValues[state.range(0)])
        values.push_back(x87::FromBits(value.signExponent(), value.significand()));
    for (auto _ : state)
        for (x87::Value value : values) {
            std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
            benchmark::DoNotOptimize(buffer);
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}
BENCHMARK(BM_snprintf)->Arg(0)->Arg(1);
#endif

}  // namespace

// Defines main, so it must stand outside the unnamed namespace; it runs the benchmarks registered
// above.
BENCHMARK_MAIN();
