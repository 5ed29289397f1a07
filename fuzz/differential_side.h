#pragma once

// One side of the differential fuzz target: the calculation core built with
// one backend of Extended, behind a plain interface that names no type of the
// core, so that one program can hold the core twice (fuzz/CMakeLists.txt
// builds each copy in a namespace of its own). Every outcome is compared
// whole: the same bits and the same failures.

#include <array>
#include <cstdint>
#include <string>

namespace differential {

// An 80-bit pattern.
struct Pattern {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    bool operator==(const Pattern&) const = default;
};

// Which of the program's failures a call ended in.
enum class Failure { None, InvalidOp, ZeroDivide, Overflow, ConvertError, Other };

struct Checked {
    Pattern value;
    Failure failure = Failure::None;
    bool operator==(const Checked&) const = default;
};

// Everything Extended does with two operands a and b.
struct Arithmetic {
    // The operators, every fault masked.
    Pattern sum, difference, product, quotient, negated, magnitude;
    // The checked operations.
    Checked checkedSum, checkedDifference, checkedProduct, checkedQuotient;
    // a == b, a < b, a <= b, a > b, a >= b, then isNaN, isInf, isFinite and
    // isNegative of a, one bit each.
    unsigned predicates = 0;
    // a stored as binary64 (bits), checked and unchecked.
    std::uint64_t stored = 0;
    Failure storeFailure = Failure::None;
    std::uint64_t storedUnchecked = 0;
    int binaryExponent = 0;
    // a's significand taken as the bits of a binary64 value and as an integer.
    Pattern fromDouble, fromInteger;
    bool operator==(const Arithmetic&) const = default;
};

// ReadNumberText: the value, or the failure with its message.
struct Reading {
    Pattern value;
    Failure failure = Failure::None;
    std::u16string message;
    bool operator==(const Reading&) const = default;
};

// One Calculate from a fresh state: the failure it ended in, what the form
// shows, and every number of the record (binary64 bits).
struct Calculation {
    Failure failure = Failure::None;
    std::u16string message;
    std::array<std::u16string, 5> texts;
    std::u16string capUnit, indUnit;
    std::array<std::uint64_t, 11> numbers = {};
    int capSteps = 0, indSteps = 0;
    std::array<std::u16string, 5> savedTexts;
    bool operator==(const Calculation&) const = default;
};

struct Side {
    const char* name;
    void (*initialize)();
    Arithmetic (*arithmetic)(Pattern a, Pattern b);
    Reading (*read)(const std::u16string& text, char16_t mark);
    std::u16string (*write)(Pattern value, char16_t mark);
    // The checked button of each unit group (0, 1 or 2) and the texts f1, f2, Cx.
    Calculation (*calculate)(const std::array<int, 3>& units, const std::array<std::u16string, 3>& texts);
};

extern const Side kX87Side;
extern const Side kPortableSide;

}  // namespace differential
