#include "calc/number_text.h"

#include <array>
#include <limits>

#include "platform/decimal_mark.h"
#include "platform/failures.h"

namespace quelmar {

namespace {

// POWERS OF TEN

// The 56 factors, each the exact power rounded (GCC rounds long double
// literals correctly); 10^0 to 10^27 are exact. Index 0 of the two coarser
// tables is never applied.
constexpr std::array<Extended, 32> kUnitPowers = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};
constexpr std::array<Extended, 16> kPowersOf1e32 = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};
constexpr std::array<Extended, 10> kPowersOf1e512 = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};
constexpr int kUnitSpan = 32;    // exponents covered by kUnitPowers
constexpr int kCoarseSpan = 512; // exponents covered by kUnitPowers and kPowersOf1e32

constexpr Extended kTen = 10.0L;
constexpr Extended kInfinity = std::numeric_limits<long double>::infinity();

// READING

constexpr QChar kBlank = u' ';

bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

int DigitValue(QChar c) { return c.unicode() - u'0'; }

// What the syntax took from a text; the value is formed afterwards.
struct NumberSyntax {
    bool negative = false;
    const QChar* integerDigits = nullptr;
    const QChar* integerEnd = nullptr;
    const QChar* fractionDigits = nullptr;
    const QChar* fractionEnd = nullptr;
    bool exponentNegative = false;
    int exponent = 0;
};

class Scanner {
public:
    explicit Scanner(const QString& text) : at_(text.constData()), end_(at_ + text.size()) {}

    const QChar* position() const { return at_; }
    bool atEnd() const { return at_ == end_; }

    bool take(QChar c)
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
    const QChar* at_;
    const QChar* end_;
};

// The syntax alone, from the leading to the trailing blanks; false for an
// invalid text. The value is formed from what it took.
bool ScanNumberText(const QString& text, QChar mark, NumberSyntax& syntax)
{
    Scanner scan(text);
    scan.skipBlanks();
    if (!scan.take(u'+'))
        syntax.negative = scan.take(u'-');

    const QChar* const start = scan.position();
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
    void add(const QChar* digit, const QChar* const end)
    {
        for (; digit != end && exact_; ++digit) {
            if (integer_ > kExactLimit) {
                value_ = static_cast<long double>(integer_);
                exact_ = false;
                break;
            }
            integer_ = 10 * integer_ + DigitValue(*digit);
        }
        for (; digit != end; ++digit)
            value_ = value_ * kTen + Extended(DigitValue(*digit));
    }

    Extended value() const { return exact_ ? Extended(static_cast<long double>(integer_)) : value_; }

private:
    // Largest integer whose next step, ×10 + 9, is still below 2^63.
    static constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;

    std::uint64_t integer_ = 0;
    bool exact_ = true;
    Extended value_;
};

// Keeps a result's computation ahead of the point where the caller's control
// word comes back; the compiler may otherwise sink it past that call.
Extended Settled(Extended value)
{
    long double settled = value.value();
    asm volatile("" : "+m"(settled));
    return settled;
}

// WRITING

// ⌊e2 · log10(2)⌋ + 1 with log10(2) taken as 19728/65536.
constexpr std::int32_t kLog2Numerator = 19728;
constexpr int kLog2Shift = 16;

constexpr std::uint64_t kPow15 = 1'000'000'000'000'000ULL;
constexpr Extended kPow17 = 1e17L;
constexpr Extended kPow18 = 1e18L;
constexpr std::uint64_t kDroppedScale = 1000;  // d16 d17 d18
constexpr int kRoundUpDigit = 5;

constexpr Extended kSmallestNormal = std::numeric_limits<long double>::min();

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
// sum is rounded to an integer and taking 2^63 away again is exact. Same
// result as nearbyint, which saves and reloads the whole floating-point
// environment and cost more than the rest of a write. Every N here stays
// below 2.4·10^18: the exponent estimate is at most one too low, and only
// for positive e2.
constexpr Extended kTwoTo63 = 0x1p63L;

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
    return static_cast<std::uint64_t>(RoundedToInteger(n).value());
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
    void add(QChar c) { add(c.unicode()); }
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
    QString text() const { return QString(reinterpret_cast<const QChar*>(text_.data()), size_); }

private:
    std::array<char16_t, kLongestText> text_{};
    int size_ = 0;
};

// The digits in fixed form where the exponent allows, else in exponent form.
QString LayOut(const DecimalDigits& d, bool negative, QChar mark)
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
        return 0.0L;
    const int m = static_cast<int>(n < 0 ? -n : n);
    const auto apply = [n](Extended value, Extended factor) { return n > 0 ? value * factor : value / factor; };
    x = apply(x, kUnitPowers[m % kUnitSpan]);
    if (const int j = m / kUnitSpan % (kCoarseSpan / kUnitSpan); j != 0)
        x = apply(x, kPowersOf1e32[j]);
    if (const int j = m / kCoarseSpan; j != 0)
        x = apply(x, kPowersOf1e512[j]);
    return x;
}

long double ReadNumberText(const QString& text)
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
    Extended value = Settled(ScaleByPowerOfTen(accumulator, n));
    // Infinity can only come from an overflow in the accumulation or the
    // scaling; an infinite accumulator scaled down to zero still overflowed.
    if (accumulator.isInf() || value.isInf())
        throw EConvertError(text);
    if (syntax.negative)
        value = -value;
    return value.value();
}

QString WriteNumberText(long double value)
{
    const Extended v = value;
    if (v.isNaN())
        return QStringLiteral("NAN");
    if (v.isInf())
        return v.isNegative() ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Extended magnitude = v.abs();
    if (magnitude < kSmallestNormal)
        return QStringLiteral("0");

    int exponent = 0;
    const std::uint64_t working = FormWorkingDigits(magnitude, exponent);
    return LayOut(RoundToShownDigits(working, exponent), v.isNegative(), DecimalMark());
}

}  // namespace quelmar
