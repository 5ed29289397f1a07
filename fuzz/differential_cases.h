#pragma once

// The differential inputs and outcomes as the differential target and the
// outcome printer of the browser build share them: how input bytes become
// operands, texts and units, and how an outcome reads as text. Names no type
// of the core, so that a program holding the core twice can include it.
//
// The first input byte chooses what runs, the rest is its input:
//   0  arithmetic on two operands of 11 bytes each (below);
//   1  ReadNumberText on the rest as Latin-1, with ',' and with '.';
//   2  WriteNumberText on one operand, with ',' and with '.';
//   3  the Calculate command: a line whose first three bytes choose the units
//      (byte mod 3: the first, second or third button of a group), then the
//      texts f1, f2 and Cx, a line each, as Latin-1.
// An operand is a shape byte, the sign-and-exponent word and the significand
// (little-endian). The shape steers raw patterns towards where the rounding
// gets subtle: next to the overflow threshold, among the denormals, near 1,
// next to the other operand's exponent, or onto a list of special patterns.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/diagnostics.h"
#include "fuzz/differential_side.h"
#include "fuzz/input_text.h"

namespace differential {

using quelmar::fuzz::Hex;
using quelmar::fuzz::Utf8;

enum class Task { Arithmetic, Reading, Writing, Calculation };

inline std::string Describe(Pattern p) { return quelmar::fuzz::Bits(p.signExponent, p.significand); }

inline std::string Describe(Failure f)
{
    static const char* const kNames[] = {"none", "EInvalidOp", "EZeroDivide", "EOverflow", "EConvertError", "other"};
    return kNames[int(f)];
}

inline std::string Describe(const Checked& c) { return Describe(c.value) + '/' + Describe(c.failure); }

inline std::string Binary(unsigned bits)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + (bits & 1)));
        bits >>= 1;
    } while (bits != 0);
    return digits;
}

inline std::string Describe(const Arithmetic& r)
{
    return "+ " + Describe(r.sum) + " - " + Describe(r.difference) + " * " + Describe(r.product) + " / " +
           Describe(r.quotient) + " neg " + Describe(r.negated) + " abs " + Describe(r.magnitude) + " | checked " +
           Describe(r.checkedSum) + ' ' + Describe(r.checkedDifference) + ' ' + Describe(r.checkedProduct) + ' ' +
           Describe(r.checkedQuotient) + " | predicates " + Binary(r.predicates) + " | stored " + Hex(r.stored) + '/' +
           Describe(r.storeFailure) + " unchecked " + Hex(r.storedUnchecked) + " | exponent " +
           std::to_string(r.binaryExponent) + " | from double " + Describe(r.fromDouble) + " integer " +
           Describe(r.fromInteger);
}

// The first `count` units of a text, for a report of bounded length.
inline std::string Start(std::u16string_view text, std::size_t count) { return Utf8(text.substr(0, count)); }

// Texts in a report are cut to this many units; a fuzzed text can be long.
constexpr std::size_t kReportUnits = 100;
// Nothing cut: the whole outcome.
constexpr std::size_t kWholeText = std::u16string_view::npos;

inline std::string Describe(const Reading& r, std::size_t units = kReportUnits)
{
    return r.failure == Failure::None ? Describe(r.value) : Describe(r.failure) + ' ' + Start(r.message, units);
}

inline std::string Describe(const Calculation& c, std::size_t units = kReportUnits)
{
    std::vector<std::string> parts{Describe(c.failure), Start(c.message, units),    Utf8(c.capUnit),
                                   Utf8(c.indUnit),     std::to_string(c.capSteps), std::to_string(c.indSteps)};
    for (const std::u16string& text : c.texts)
        parts.push_back(Start(text, units));
    for (std::uint64_t number : c.numbers)
        parts.push_back(Hex(number));
    for (const std::u16string& text : c.savedTexts)
        parts.push_back(Start(text, units));
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : "|") + part;
    return joined;
}

// Reads the input front to back; missing bytes read as zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T take()
    {
        T value{};
        const std::size_t n = std::min(sizeof value, size_ - std::min(at_, size_));
        if (n != 0)
            std::memcpy(&value, data_ + at_, n);
        at_ += sizeof value;
        return value;
    }
    std::string_view rest() const
    {
        return at_ >= size_ ? std::string_view()
                            : std::string_view(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;
constexpr std::uint16_t kLargestExponent = 0x7FFE;
constexpr std::uint16_t kExponentOfOne = 0x3FFF;
constexpr int kWindow = 0x80;  // exponents within this distance of an edge

// The unit's special cases and the edges of both formats.
constexpr std::array<Pattern, 20> kSpecial = {{
    {0, 0},                                  // +0
    {kIntegerBit, 0x7FFF},                   // +infinity
    {0xC000000000000000, 0xFFFF},            // the real indefinite
    {0xC000000000000001, 0x7FFF},            // quiet NaN
    {0x8000000000000001, 0x7FFF},            // signalling NaN
    {0x4000000000000000, 0x7FFF},            // pseudo-NaN
    {0, 0x7FFF},                             // pseudo-infinity
    {0x4000000000000000, 0x3FFF},            // unnormal
    {0x8000000000000001, 0x0000},            // pseudo-denormal
    {1, 0x0000},                             // smallest denormal
    {0x7FFFFFFFFFFFFFFF, 0x0000},            // largest denormal
    {kIntegerBit, 0x0001},                   // smallest normal
    {0xFFFFFFFFFFFFFFFF, kLargestExponent},  // largest
    {kIntegerBit, kExponentOfOne},           // 1
    {0xFFFFFFFFFFFFF800, 0x43FE},            // largest binary64
    {0xFFFFFFFFFFFFFC00, 0x43FE},            // halfway above it
    {kIntegerBit, 0x3FFF - 1074},            // smallest binary64 denormal
    {kIntegerBit, 0x3FFF - 1075},            // half of it
    {kIntegerBit, 0x3FFF - 1022},            // smallest binary64 normal
    {0xC90FDAA22168C235, 0x4001},            // 2 pi
}};

inline Pattern TakeOperand(Input& in, const Pattern* other)
{
    const auto shape = in.take<std::uint8_t>();
    const auto word = in.take<std::uint16_t>();
    const auto significand = in.take<std::uint64_t>();
    const std::uint16_t sign = word & kSignBit;
    const int offset = word & (kWindow - 1);
    switch (shape % 8) {
    case 2:  // towards overflow
        return {significand | kIntegerBit, std::uint16_t(sign | (kLargestExponent - offset))};
    case 3:  // denormals, pseudo-denormals and the smallest normals
        return {significand, std::uint16_t(sign | offset)};
    case 4:  // near 1
        return {significand | kIntegerBit, std::uint16_t(sign | (kExponentOfOne + offset - kWindow / 2))};
    case 5:  // next to the other operand, where sums cancel and ties arise
        if (other != nullptr) {
            const int exponent =
                std::clamp((other->signExponent & kExponentMask) + offset - kWindow / 2, 1, int(kLargestExponent));
            return {significand | kIntegerBit, std::uint16_t(sign | exponent)};
        }
        break;
    case 6: {
        Pattern special = kSpecial[(word & kExponentMask) % kSpecial.size()];
        special.signExponent |= sign;
        return special;
    }
    default: break;
    }
    return {significand, word};
}

inline Task TakeTask(Input& in) { return Task(in.take<std::uint8_t>() % 4); }

inline std::u16string TakeText(const Input& in) { return quelmar::fuzz::Latin1(in.rest()); }

struct CalculationInput {
    std::array<int, 3> units;
    std::array<std::u16string, 3> texts;
};

inline CalculationInput TakeCalculation(const Input& in)
{
    const std::vector<std::string_view> lines = quelmar::fuzz::SplitLines(in.rest());
    CalculationInput input{quelmar::fuzz::UnitsFromLine(lines[0]), {}};
    // Lines beyond the third text are left out.
    for (std::size_t i = 0; i < input.texts.size() && i + 1 < lines.size(); ++i)
        input.texts[i] = quelmar::fuzz::Latin1(lines[i + 1]);
    return input;
}

}  // namespace differential
