#include "calc/number_text.h"

#include <array>
#include <limits>

#include "platform/decimal_mark.h"
#include "platform/failures.h"

namespace quelmar {

namespace {

// POWERS OF TEN

// The 56 factors, each the exact power rounded once to 64 bits (the tests
// check every one against the exact power); 10^0 to 10^27 are exact. Index 0
// of the two coarser tables is never applied.
constexpr std::array<Extended, 32> kUnitPowers = {
    Extended::fromBits(0x3FFF, 0x8000000000000000), Extended::fromBits(0x4002, 0xA000000000000000),
    Extended::fromBits(0x4005, 0xC800000000000000), Extended::fromBits(0x4008, 0xFA00000000000000),
    Extended::fromBits(0x400C, 0x9C40000000000000), Extended::fromBits(0x400F, 0xC350000000000000),
    Extended::fromBits(0x4012, 0xF424000000000000), Extended::fromBits(0x4016, 0x9896800000000000),
    Extended::fromBits(0x4019, 0xBEBC200000000000), Extended::fromBits(0x401C, 0xEE6B280000000000),
    Extended::fromBits(0x4020, 0x9502F90000000000), Extended::fromBits(0x4023, 0xBA43B74000000000),
    Extended::fromBits(0x4026, 0xE8D4A51000000000), Extended::fromBits(0x402A, 0x9184E72A00000000),
    Extended::fromBits(0x402D, 0xB5E620F480000000), Extended::fromBits(0x4030, 0xE35FA931A0000000),
    Extended::fromBits(0x4034, 0x8E1BC9BF04000000), Extended::fromBits(0x4037, 0xB1A2BC2EC5000000),
    Extended::fromBits(0x403A, 0xDE0B6B3A76400000), Extended::fromBits(0x403E, 0x8AC7230489E80000),
    Extended::fromBits(0x4041, 0xAD78EBC5AC620000), Extended::fromBits(0x4044, 0xD8D726B7177A8000),
    Extended::fromBits(0x4048, 0x878678326EAC9000), Extended::fromBits(0x404B, 0xA968163F0A57B400),
    Extended::fromBits(0x404E, 0xD3C21BCECCEDA100), Extended::fromBits(0x4052, 0x84595161401484A0),
    Extended::fromBits(0x4055, 0xA56FA5B99019A5C8), Extended::fromBits(0x4058, 0xCECB8F27F4200F3A),
    Extended::fromBits(0x405C, 0x813F3978F8940984), Extended::fromBits(0x405F, 0xA18F07D736B90BE5),
    Extended::fromBits(0x4062, 0xC9F2C9CD04674EDF), Extended::fromBits(0x4065, 0xFC6F7C4045812296),
};
constexpr std::array<Extended, 16> kPowersOf1e32 = {
    Extended::fromBits(0x3FFF, 0x8000000000000000), Extended::fromBits(0x4069, 0x9DC5ADA82B70B59E),
    Extended::fromBits(0x40D3, 0xC2781F49FFCFA6D5), Extended::fromBits(0x413D, 0xEFB3AB16C59B14A3),
    Extended::fromBits(0x41A8, 0x93BA47C980E98CE0), Extended::fromBits(0x4212, 0xB616A12B7FE617AA),
    Extended::fromBits(0x427C, 0xE070F78D3927556B), Extended::fromBits(0x42E7, 0x8A5296FFE33CC930),
    Extended::fromBits(0x4351, 0xAA7EEBFB9DF9DE8E), Extended::fromBits(0x43BB, 0xD226FC195C6A2F8C),
    Extended::fromBits(0x4426, 0x81842F29F2CCE376), Extended::fromBits(0x4490, 0x9FA42700DB900AD2),
    Extended::fromBits(0x44FA, 0xC4C5E310AEF8AA17), Extended::fromBits(0x4564, 0xF28A9C07E9B09C59),
    Extended::fromBits(0x45CF, 0x957A4AE1EBF7F3D4), Extended::fromBits(0x4639, 0xB83ED8DC0795A262),
};
constexpr std::array<Extended, 10> kPowersOf1e512 = {
    Extended::fromBits(0x3FFF, 0x8000000000000000), Extended::fromBits(0x46A3, 0xE319A0AEA60E91C7),
    Extended::fromBits(0x4D48, 0xC976758681750C17), Extended::fromBits(0x53ED, 0xB2B8353B3993A7E4),
    Extended::fromBits(0x5A92, 0x9E8B3B5DC53D5DE5), Extended::fromBits(0x6137, 0x8CA554C020A1F0A6),
    Extended::fromBits(0x67DB, 0xF9895D25D88B5A8B), Extended::fromBits(0x6E80, 0xDD5DC8A2BF27F3F8),
    Extended::fromBits(0x7525, 0xC46052028A20979B), Extended::fromBits(0x7BCA, 0xAE3511626ED559F0),
};
constexpr int kUnitSpan = 32;     // exponents covered by kUnitPowers
constexpr int kCoarseSpan = 512;  // exponents covered by kUnitPowers and kPowersOf1e32

constexpr Extended kTen = Extended(10);
constexpr Extended kInfinity = Extended::fromBits(0x7FFF, 0x8000000000000000);

// READING

constexpr char16_t kBlank = u' ';

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int DigitValue(char16_t c) { return c - u'0'; }

// What the syntax took from a text; the value is formed afterwards.
struct NumberSyntax {
    bool negative = false;
    const char16_t* integerDigits = nullptr;
    const char16_t* integerEnd = nullptr;
    const char16_t* fractionDigits = nullptr;
    const char16_t* fractionEnd = nullptr;
    bool exponentNegative = false;
    int exponent = 0;
};

class Scanner {
public:
    explicit Scanner(std::u16string_view text) : at_(text.data()), end_(at_ + text.size()) {}

    const char16_t* position() const { return at_; }
    bool atEnd() const { return at_ == end_; }

    bool take(char16_t c)
    {
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }
    bool takeDigit(int& digit)
    {
        if (at_ == end_ || !IsDigit(*at_))
            return false;
        digit = DigitValue(*at_++);
        return true;
    }
    void skipBlanks()
    {
        while (take(kBlank)) {
        }
    }
    void skipDigits()
    {
        while (at_ != end_ && IsDigit(*at_))
            ++at_;
    }

private:
    const char16_t* at_;
    const char16_t* end_;
};

// The syntax alone, from the leading to the trailing blanks; false for an
// invalid text. The value is formed from what it took.
bool ScanNumberText(std::u16string_view text, char16_t mark, NumberSyntax& syntax)
{
    Scanner scan(text);
    scan.skipBlanks();
    if (!scan.take(u'+'))
        syntax.negative = scan.take(u'-');

    const char16_t* const start = scan.position();
    syntax.integerDigits = start;
    scan.skipDigits();
    syntax.integerEnd = scan.position();
    syntax.fractionDigits = syntax.fractionEnd = scan.position();
    if (scan.take(mark)) {
        syntax.fractionDigits = scan.position();
        scan.skipDigits();
        syntax.fractionEnd = scan.position();
    }
    if (scan.position() == start)
        return false;

    if (scan.take(u'E') || scan.take(u'e')) {
        if (!scan.take(u'+'))
            syntax.exponentNegative = scan.take(u'-');
        // The digit that reaches the stop is the last one taken; any further
        // digit is left over and makes the text invalid.
        int digit;
        while (syntax.exponent < kExponentStop && scan.takeDigit(digit))
            syntax.exponent = 10 * syntax.exponent + digit;
    }

    scan.skipBlanks();
    return scan.atEnd();
}

// Integer and fraction digits alike, as one integer: ×10 and +digit, each
// rounded. While that integer stays below 2^63 every extended step is exact,
// so those digits go into a machine integer first: the same value, without
// a chain of x87 operations per digit. An overflow stays infinite.
class DigitAccumulator {
public:
    void add(const char16_t* digit, const char16_t* const end)
    {
        for (; digit != end && exact_; ++digit) {
            if (integer_ > kExactLimit) {
                value_ = Extended(static_cast<std::int64_t>(integer_));
                exact_ = false;
                break;
            }
            integer_ = 10 * integer_ + DigitValue(*digit);
        }
        for (; digit != end; ++digit)
            value_ = value_ * kTen + Extended(DigitValue(*digit));
    }

    Extended value() const { return exact_ ? Extended(static_cast<std::int64_t>(integer_)) : value_; }

private:
    // Largest integer whose next step, ×10 + 9, is still below 2^63.
    static constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;

    std::uint64_t integer_ = 0;
    bool exact_ = true;
    Extended value_;
};

// WRITING

// ⌊e2 · log10(2)⌋ + 1 with log10(2) taken as 19728/65536.
constexpr std::int32_t kLog2Numerator = 19728;
constexpr int kLog2Shift = 16;

constexpr std::uint64_t kPow15 = 1'000'000'000'000'000ULL;
constexpr Extended kPow17 = Extended(std::int64_t{100'000'000'000'000'000});
constexpr Extended kPow18 = Extended(std::int64_t{1'000'000'000'000'000'000});
constexpr std::uint64_t kDroppedScale = 1000;  // d16 d17 d18
constexpr int kRoundUpDigit = 5;

constexpr Extended kSmallestNormal = Extended::fromBits(0x0001, 0x8000000000000000);

// Fixed form for decimal exponents in this range, exponent form outside.
constexpr int kLowestFixedExponent = -3;
constexpr int kHighestFixedExponent = 15;

// The value is 0.d1d2… × 10^exponent; digits holds up to kShownDigits.
struct DecimalDigits {
    std::array<char16_t, kShownDigits> digits{};
    int count = 0;
    int exponent = 0;
};

int EstimateDecimalExponent(Extended magnitude)
{
    // An arithmetic shift rounds down for negative e2 too.
    return ((magnitude.binaryExponent() * kLog2Numerator) >> kLog2Shift) + 1;
}

// Rounded to an integer, ties to even, for 0 <= x < 2^63 at the program's
// 64-bit precision: between 2^63 and 2^64 the extended spacing is 1, so the
// sum is rounded to an integer and taking 2^63 away again is exact. Two
// additions: the unit's own rounding to an integer would have to save and
// reload the whole floating-point environment around it, which cost more
// than the rest of a write. Every N here stays below 2.4·10^18: the exponent
// estimate is at most one too low, and only for positive e2.
constexpr Extended kTwoTo63 = Extended::fromBits(0x403E, 0x8000000000000000);

Extended RoundedToInteger(Extended x) { return (x + kTwoTo63) - kTwoTo63; }

Extended ScaledToWorkingDigits(Extended magnitude, int exponent)
{
    return RoundedToInteger(ScaleByPowerOfTen(magnitude, kWorkingDigits - exponent));
}

// The magnitude as an integer of kWorkingDigits digits, and its decimal
// exponent E.
std::uint64_t FormWorkingDigits(Extended magnitude, int& exponent)
{
    exponent = EstimateDecimalExponent(magnitude);
    Extended n = ScaledToWorkingDigits(magnitude, exponent);
    if (n < kPow17) {
        --exponent;
        n = ScaledToWorkingDigits(magnitude, exponent);
    }
    if (n >= kPow18) {
        n = n / kTen;
        ++exponent;
    }
    return static_cast<std::uint64_t>(RoundedToInteger(n).truncatedToInteger());
}

// Down to kShownDigits digits: the 16th digit alone decides, the digits after
// it do not carry; trailing zeros go.
DecimalDigits RoundToShownDigits(std::uint64_t working, int exponent)
{
    std::uint64_t kept = working / kDroppedScale;
    if (working / (kDroppedScale / 10) % 10 >= kRoundUpDigit && ++kept == kPow15) {
        kept = kPow15 / 10;  // "1" after the zeros go
        ++exponent;
    }
    DecimalDigits result;
    result.exponent = exponent;
    result.count = kShownDigits;
    for (int i = kShownDigits - 1; i >= 0; --i, kept /= 10)
        result.digits[i] = char16_t(u'0' + kept % 10);
    while (result.digits[result.count - 1] == u'0')
        --result.count;
    return result;
}

// Longest text: sign, first digit, mark, 14 digits, "E-", 4 exponent digits.
constexpr int kLongestText = 24;

class TextBuilder {
public:
    void add(char16_t c) { text_[size_++] = c; }
    void add(const char16_t* begin, const char16_t* end)
    {
        while (begin != end)
            add(*begin++);
    }
    void addRepeated(char16_t c, int count)
    {
        for (int i = 0; i < count; ++i)
            add(c);
    }
    void addNumber(int number)
    {
        char16_t reversed[8];
        int n = 0;
        do {
            reversed[n++] = char16_t(u'0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (n > 0)
            add(reversed[--n]);
    }
    std::u16string text() const { return std::u16string(text_.data(), size_); }

private:
    std::array<char16_t, kLongestText> text_{};
    int size_ = 0;
};

// The digits in fixed form where the exponent allows, else in exponent form.
std::u16string LayOut(const DecimalDigits& d, bool negative, char16_t mark)
{
    TextBuilder out;
    if (negative)
        out.add(u'-');
    const char16_t* const first = d.digits.data();
    const char16_t* const last = first + d.count;
    const int e = d.exponent;
    if (e >= kLowestFixedExponent && e <= kHighestFixedExponent) {
        if (e <= 0) {
            out.add(u'0');
            out.add(mark);
            out.addRepeated(u'0', -e);
            out.add(first, last);
        } else if (d.count <= e) {
            out.add(first, last);
            out.addRepeated(u'0', e - d.count);
        } else {
            out.add(first, first + e);
            out.add(mark);
            out.add(first + e, last);
        }
    } else {
        out.add(*first);
        if (d.count > 1) {
            out.add(mark);
            out.add(first + 1, last);
        }
        out.add(u'E');
        if (e - 1 < 0)
            out.add(u'-');
        out.addNumber(e - 1 < 0 ? 1 - e : e - 1);
    }
    return out.text();
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, std::int64_t n)
{
    if (n == 0)
        return x;
    if (n >= kScalingBound)
        return kInfinity;
    if (n <= -kScalingBound)
        return Extended(0.0);
    const int m = static_cast<int>(n < 0 ? -n : n);
    const auto apply = [n](Extended value, Extended factor) { return n > 0 ? value * factor : value / factor; };
    x = apply(x, kUnitPowers[m % kUnitSpan]);
    if (const int j = m / kUnitSpan % (kCoarseSpan / kUnitSpan); j != 0)
        x = apply(x, kPowersOf1e32[j]);
    if (const int j = m / kCoarseSpan; j != 0)
        x = apply(x, kPowersOf1e512[j]);
    return x;
}

Extended ReadNumberText(std::u16string_view text)
{
    const QuietFloatingPointScope quiet;
    NumberSyntax syntax;
    if (!ScanNumberText(text, DecimalMark(), syntax))
        throw EConvertError(text);

    DigitAccumulator digits;
    digits.add(syntax.integerDigits, syntax.integerEnd);
    digits.add(syntax.fractionDigits, syntax.fractionEnd);
    const Extended accumulator = digits.value();
    const std::int64_t fractionCount = syntax.fractionEnd - syntax.fractionDigits;
    const std::int64_t n = (syntax.exponentNegative ? -syntax.exponent : syntax.exponent) - fractionCount;
    Extended value = quiet.settled(ScaleByPowerOfTen(accumulator, n));
    // Infinity can only come from an overflow in the accumulation or the
    // scaling; an infinite accumulator scaled down to zero still overflowed.
    if (accumulator.isInf() || value.isInf())
        throw EConvertError(text);
    if (syntax.negative)
        value = -value;
    return value;
}

std::u16string WriteNumberText(Extended v)
{
    if (v.isNaN())
        return u"NAN";
    if (v.isInf())
        return v.isNegative() ? u"-INF" : u"INF";
    const Extended magnitude = v.abs();
    if (magnitude < kSmallestNormal)
        return u"0";

    int exponent = 0;
    const std::uint64_t working = FormWorkingDigits(magnitude, exponent);
    return LayOut(RoundToShownDigits(working, exponent), v.isNegative(), DecimalMark());
}

}  // namespace quelmar
