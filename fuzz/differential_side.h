#pragma once

// One side of the differential fuzz target: the calculation core built with
// one backend of Extended, behind a plain interface that names no type of the
// core, so that one program can hold the core twice (fuzz/CMakeLists.txt
// builds each copy in a namespace of its own). Every outcome is compared
// whole: the same bits and the same failures.

#include <cstdint>

#include <QString>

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
    Pattern rounded;
    // a's significand taken as the bits of a binary64 value and as an integer.
    Pattern fromDouble, fromInteger;
    bool operator==(const Arithmetic&) const = default;
};

// ReadNumberText: the value, or the failure with its message.
struct Reading {
    Pattern value;
    Failure failure = Failure::None;
    QString message;
    bool operator==(const Reading&) const = default;
};

struct Side {
    const char* name;
    void (*initialize)();
    Arithmetic (*arithmetic)(Pattern a, Pattern b);
    Reading (*read)(const QString& text, QChar mark);
    QString (*write)(Pattern value, QChar mark);
};

extern const Side kX87Side;
extern const Side kPortableSide;

}  // namespace differential
