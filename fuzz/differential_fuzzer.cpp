// The two backends of Extended side by side: the x87 unit and GNU MPFR set
// to its format must give the same bits and the same failures for
// everything the core does. Where they differ, the unit is right. The input's
// layout is in fuzz/differential_cases.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/differential_cases.h"

using namespace differential;

namespace {

// The first difference ends the run: abort makes libFuzzer report a crash and keep the input, and
// noreturn lets callers carry on without a branch for the failed case.
[[noreturn]] void Fail(const std::string& what, const std::string& x87, const std::string& portable)
{
    std::fprintf(stderr, "BACKENDS DIFFER: %s\n  x87:      %s\n  portable: %s\n", what.c_str(), x87.c_str(),
                 portable.c_str());
    std::abort();
}

void CompareArithmetic(Input& in)
{
    const Pattern a = TakeOperand(in, nullptr);
    // Both calls take the input by non-const reference, so they stay separate statements in this
    // order; as arguments of one call they could run in either order.
    const Pattern b = TakeOperand(in, &a);
    const Arithmetic x87 = kX87Side.arithmetic(a, b);
    const Arithmetic portable = kPortableSide.arithmetic(a, b);
    // The defaulted comparison covers every field, so a single differing bit or failure kind is
    // enough.
    if (!(x87 == portable))
        Fail("arithmetic on " + Describe(a) + ", " + Describe(b), Describe(x87), Describe(portable));
}

void CompareReading(const Input& in)
{
    const std::u16string text = TakeText(in);
    // Each call carries its mark and the side loads it before reading, so neither pass depends on
    // the one before.
    for (char16_t mark : {u',', u'.'}) {
        const Reading x87 = kX87Side.read(text, mark);
        const Reading portable = kPortableSide.read(text, mark);
        if (!(x87 == portable))
            Fail("reading '" + Start(text, 100) + "'", Describe(x87), Describe(portable));
    }
}

void CompareWriting(Input& in)
{
    const Pattern value = TakeOperand(in, nullptr);
    for (char16_t mark : {u',', u'.'}) {
        const std::u16string x87 = kX87Side.write(value, mark);
        const std::u16string portable = kPortableSide.write(value, mark);
        if (x87 != portable)
            Fail("writing " + Describe(value), Utf8(x87), Utf8(portable));
    }
}

void CompareCalculation(const Input& in)
{
    const auto [units, texts] = TakeCalculation(in);
    const Calculation x87 = kX87Side.calculate(units, texts);
    const Calculation portable = kPortableSide.calculate(units, texts);
    if (!(x87 == portable))
        Fail("Calculate on " + Start(texts[0], 60) + " / " + Start(texts[1], 60) + " / " + Start(texts[2], 60),
             Describe(x87), Describe(portable));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Each copy of the core loads its own decimal mark, so both need their set-up before the first
    // input.
    kX87Side.initialize();
    kPortableSide.initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    // The task is taken first and decides which comparison gets the input. Without a default,
    // compilers can warn when a Task has no case.
    switch (TakeTask(in)) {
    case Task::Arithmetic: CompareArithmetic(in); break;
    case Task::Reading: CompareReading(in); break;
    case Task::Writing: CompareWriting(in); break;
    case Task::Calculation: CompareCalculation(in); break;
    }
    return 0;
}
