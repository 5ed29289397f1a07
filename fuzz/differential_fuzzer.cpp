// The two backends of Extended side by side: the x87 unit and GNU MPFR set
// to its format must give the same bits and the same failures for
// everything the core does. Where they differ, the unit is right.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/diagnostics.h"
#include "fuzz/differential_side.h"
#include "fuzz/input_text.h"

using namespace differential;
using quelmar::fuzz::Hex;
using quelmar::fuzz::Utf8;

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& x87, const std::string& portable)
{
    std::fprintf(stderr, "BACKENDS DIFFER: %s\n  x87:      %s\n  portable: %s\n", what.c_str(), x87.c_str(),
                 portable.c_str());
    std::abort();
}

std::string Describe(Pattern p) { return quelmar::fuzz::Bits(p.signExponent, p.significand); }

std::string Describe(Failure f)
{
    static const char* const kNames[] = {"none", "EInvalidOp", "EZeroDivide", "EOverflow", "EConvertError", "other"};
    return kNames[int(f)];
}

std::string Describe(const Checked& c) { return Describe(c.value) + '/' + Describe(c.failure); }

std::string Binary(unsigned bits)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + (bits & 1)));
        bits >>= 1;
    } while (bits != 0);
    return digits;
}

std::string Describe(const Arithmetic& r)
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
std::string Start(std::u16string_view text, std::size_t count) { return Utf8(text.substr(0, count)); }

std::string Describe(const Reading& r)
{
    return r.failure == Failure::None ? Describe(r.value) : Describe(r.failure) + ' ' + Start(r.message, 100);
}

std::string Describe(const Calculation& c)
{
    std::vector<std::string> parts{Describe(c.failure), Start(c.message, 100),      Utf8(c.capUnit),
                                   Utf8(c.indUnit),     std::to_string(c.capSteps), std::to_string(c.indSteps)};
    for (const std::u16string& text : c.texts)
        parts.push_back(Start(text, 40));
    for (std::uint64_t number : c.numbers)
        parts.push_back(Hex(number));
    for (const std::u16string& text : c.savedTexts)
        parts.push_back(Start(text, 40));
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

Pattern TakeOperand(Input& in, const Pattern* other)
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

void CompareArithmetic(Input& in)
{
    const Pattern a = TakeOperand(in, nullptr);
    const Pattern b = TakeOperand(in, &a);
    const Arithmetic x87 = kX87Side.arithmetic(a, b);
    const Arithmetic portable = kPortableSide.arithmetic(a, b);
    if (!(x87 == portable))
        Fail("arithmetic on " + Describe(a) + ", " + Describe(b), Describe(x87), Describe(portable));
}

void CompareReading(const Input& in)
{
    const std::u16string text = quelmar::fuzz::Latin1(in.rest());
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
    const std::vector<std::string_view> lines = quelmar::fuzz::SplitLines(in.rest());
    const std::array<int, 3> units = quelmar::fuzz::UnitsFromLine(lines[0]);
    // Lines beyond the third text are left out.
    std::array<std::u16string, 3> texts;
    for (std::size_t i = 0; i < texts.size() && i + 1 < lines.size(); ++i)
        texts[i] = quelmar::fuzz::Latin1(lines[i + 1]);
    const Calculation x87 = kX87Side.calculate(units, texts);
    const Calculation portable = kPortableSide.calculate(units, texts);
    if (!(x87 == portable))
        Fail("Calculate on " + Start(texts[0], 60) + " / " + Start(texts[1], 60) + " / " + Start(texts[2], 60),
             Describe(x87), Describe(portable));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kX87Side.initialize();
    kPortableSide.initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    switch (in.take<std::uint8_t>() % 4) {
    case 0: CompareArithmetic(in); break;
    case 1: CompareReading(in); break;
    case 2: CompareWriting(in); break;
    case 3: CompareCalculation(in); break;
    }
    return 0;
}
