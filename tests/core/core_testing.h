#pragma once

// What the core's tests share: texts, extended values and binary64 values
// printed so that a failure shows them (extended and binary64 values by their
// bits, so that a last-bit difference shows), a clean state for each test,
// and a counting event pump.

#include <doctest/doctest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/event_pump.h"
#include "platform/extended.h"

namespace quelmar::testing {

// UTF-16 to UTF-8 for messages; a control character or a lone surrogate
// shows as "\u0000" or "\uD800".
std::string Utf8(std::u16string_view text);

// "SSSS MMMMMMMMMMMMMMMM": the sign-and-exponent word and the significand.
std::string Bits(std::uint16_t signExponent, std::uint64_t significand);
inline std::string Bits(Extended x) { return Bits(x.signExponent(), x.significand()); }

// "double HHHHHHHHHHHHHHHH": a binary64 value's pattern.
std::string DoubleBits(double d);

std::u16string Repeated(char16_t unit, std::size_t count);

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

// Installed for its lifetime in place of the window's event dispatch: counts
// the dispatches and runs `onDispatch` for each, as a window runs the handlers
// of the events waiting in its queue.
class CountingPump {
public:
    CountingPump();
    ~CountingPump();
    CountingPump(const CountingPump&) = delete;
    CountingPump& operator=(const CountingPump&) = delete;

    int count = 0;
    std::function<void()> onDispatch;

private:
    EventPump previous_;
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
