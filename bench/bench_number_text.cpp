// Number texts against glibc on the same numbers: ReadNumberText against
// strtold (the same text with "."), WriteNumberText against "%.15Lg".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <QString>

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

const std::vector<std::vector<long double>> kValues = {
    {22.462692471205873, 1.163920940218076, 1.0 / 3, 148.8612628460765, 984.3L, -2.5L, 100.0L, 0.0001},
    {0.00001, 1234567890123445.0L, 9.95e-265, 1e100L, std::numeric_limits<long double>::max(),
     std::numeric_limits<double>::denorm_min()},
};

std::vector<QString> CommaTexts(std::int64_t set)
{
    std::vector<QString> texts;
    for (const char* text : kTexts[set])
        texts.push_back(QString::fromLatin1(text));
    return texts;
}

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

void BM_ReadNumberText(benchmark::State& state)
{
    ResetFloatingPointUnit();
    SetDecimalMark(u',');
    const std::vector<QString> texts = CommaTexts(state.range(0));
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(ReadNumberText(text));
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}
BENCHMARK(BM_ReadNumberText)->Arg(0)->Arg(1);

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

void BM_WriteNumberText(benchmark::State& state)
{
    ResetFloatingPointUnit();
    SetDecimalMark(u',');
    const std::vector<long double>& values = kValues[state.range(0)];
    for (auto _ : state)
        for (long double value : values)
            benchmark::DoNotOptimize(WriteNumberText(value));
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}
BENCHMARK(BM_WriteNumberText)->Arg(0)->Arg(1);

void BM_snprintf(benchmark::State& state)
{
    ResetFloatingPointUnit();
    char buffer[64];
    const std::vector<long double>& values = kValues[state.range(0)];
    for (auto _ : state)
        for (long double value : values) {
            std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
            benchmark::DoNotOptimize(buffer);
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}
BENCHMARK(BM_snprintf)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
