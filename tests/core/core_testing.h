#pragma once

// What the core's doctest programs share beyond the common printers and pump
// (tests/support): doctest's printing of texts, extended values and binary64
// values, and a clean state for each test.

#include <doctest/doctest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/extended.h"
#include "tests/support/counting_pump.h"
#include "tests/support/extended_bits.h"
#include "tests/support/printers.h"

namespace quelmar::testing {

std::u16string Repeated(char16_t unit, std::size_t count);

// The inputs of a Calculate: three texts and the checked button of each
// unit group (0, 1, 2: Hz, kHz, MHz or pF, nF, uF).
struct CalculateInputs {
    std::u16string f1;
    int unit1;
    std::u16string f2;
    int unit2;
    std::u16string cx;
    int capUnit;
};
inline constexpr int kHz = 0, kkHz = 1, kMHz = 2, kpF = 0, knF = 1, kuF = 2;

// A binary64 value compared and printed by its bits: +0 and -0 differ, a NaN
// equals the same NaN.
struct Binary64 {
    double value;
    friend bool operator==(Binary64 a, Binary64 b);
};

// Each test starts from the state the program starts in: a fresh CalcState,
// the unit reset, the decimal mark ",". The unit and the mark are put back
// afterwards, whatever the test left there.
struct CleanSlate {
    CleanSlate();
    ~CleanSlate();
    CleanSlate(const CleanSlate&) = delete;
    CleanSlate& operator=(const CleanSlate&) = delete;
};

}  // namespace quelmar::testing

// Compares two binary64 values by their bits, and prints both so.
#define CHECK_BITS(actual, expected)                                                                                   \
    CHECK(::quelmar::testing::Binary64{double(actual)} == ::quelmar::testing::Binary64{double(expected)})

namespace doctest {

template <>
struct StringMaker<quelmar::Extended> {
    static String convert(const quelmar::Extended& x) { return quelmar::testing::Bits(x).c_str(); }
};

template <>
struct StringMaker<quelmar::testing::Binary64> {
    static String convert(const quelmar::testing::Binary64& d);
};

template <>
struct StringMaker<std::u16string> {
    static String convert(const std::u16string& text);
};

template <>
struct StringMaker<char16_t> {
    static String convert(char16_t unit);
};

}  // namespace doctest
