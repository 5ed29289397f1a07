#include "platform/extended_portable.h"

#include <mpfr.h>

#include <bit>
#include <limits>
#include <optional>

#include "platform/bit_cast.h"

namespace quelmar::portable {

namespace {

// MPFR set to the x87 format: a 64-bit significand, and an exponent range in
// MPFR's convention (x = 0.1… × 2^e): the smallest denormal 2^-16445 is
// 0.5 × 2^-16444, the largest finite value lies below 2^16384.
constexpr mpfr_prec_t kPrecision = 64;
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;

// The same for binary64, into which values are stored.
constexpr mpfr_prec_t kDoublePrecision = 53;
constexpr mpfr_exp_t kDoubleMinExponent = -1073;
constexpr mpfr_exp_t kDoubleMaxExponent = 1024;

// MPFR's convention against the 80-bit one: a normal pattern with biased
// exponent E is 0.1… × 2^(E − 16382).
constexpr mpfr_exp_t kExponentOffset = kBias - 1;

// The real indefinite: the NaN the unit makes of an invalid operation.
constexpr Value kIndefinite = {kIntegerBit | kQuietBit, kSignBit | kExponentMask};

// The unit's default NaN when it stores an invalid operand as binary64.
constexpr std::uint64_t kDoubleIndefinite = 0xFFF8000000000000;

void UseExtendedRange()
{
    mpfr_set_emin(kMinExponent);
    mpfr_set_emax(kMaxExponent);
}

// One extended value as MPFR reads it: the significand lives in the object
// (MPFR's custom interface), so nothing is allocated.
class Number {
public:
    Number()
    {
        mpfr_custom_init(limbs_, kPrecision);
        mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, kPrecision, limbs_);
    }

    // For a pattern of Kind Zero, Denormal, Normal or Infinity.
    explicit Number(Value v)
    {
        mpfr_custom_init(limbs_, kPrecision);
        const Kind kind = Classify(v);
        const int sign = IsNegative(v) ? -1 : 1;
        if (kind == Kind::Zero || kind == Kind::Infinity) {
            mpfr_custom_init_set(x_, sign * (kind == Kind::Zero ? MPFR_ZERO_KIND : MPFR_INF_KIND), 0, kPrecision,
                                 limbs_);
            return;
        }
        // A denormal is normalized here; its exponent stays in the range.
        const int exponentField = v.signExponent & kExponentMask;
        const int shift = exponentField == 0 ? std::countl_zero(v.significand) : 0;
        const mpfr_exp_t exponent = (exponentField == 0 ? 1 : exponentField) - kExponentOffset - shift;
        SetLimbs(v.significand << shift);
        mpfr_custom_init_set(x_, sign * MPFR_REGULAR_KIND, exponent, kPrecision, limbs_);
    }

    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    mpfr_ptr get() { return x_; }
    mpfr_srcptr get() const { return x_; }

    // The pattern of a result already rounded to the x87 format.
    Value pattern() const
    {
        const std::uint16_t sign = mpfr_signbit(x_) ? kSignBit : 0;
        if (mpfr_zero_p(x_))
            return {0, sign};
        if (mpfr_inf_p(x_))
            return {kIntegerBit, std::uint16_t(sign | kExponentMask)};
        const mpfr_exp_t biased = mpfr_get_exp(x_) + kExponentOffset;
        const std::uint64_t significand = Limbs();
        if (biased >= 1)
            return {significand, std::uint16_t(sign | biased)};
        // A denormal: the exponent field is 0 and stands for 2^-16382.
        return {significand >> (1 - biased), sign};
    }

private:
    static constexpr int kLimbBits = GMP_NUMB_BITS;
    static_assert(kLimbBits == 64 || kLimbBits == 32, "limbs of 32 or 64 bits");
    static constexpr int kLimbCount = 64 / kLimbBits;

    // Least significant limb first.
    void SetLimbs(std::uint64_t significand)
    {
        for (int i = 0; i < kLimbCount; ++i)
            limbs_[i] = mp_limb_t(significand >> (i * kLimbBits));
    }
    std::uint64_t Limbs() const
    {
        std::uint64_t significand = 0;
        for (int i = 0; i < kLimbCount; ++i)
            significand |= std::uint64_t(limbs_[i]) << (i * kLimbBits);
        return significand;
    }

    mpfr_t x_;
    mp_limb_t limbs_[kLimbCount] = {};
};

// Rounds an exact MPFR result (ternary value) into the current range,
// subnormals included, without rounding twice.
void Fit(mpfr_ptr x, int ternary)
{
    ternary = mpfr_check_range(x, ternary, MPFR_RNDN);
    mpfr_subnormalize(x, ternary, MPFR_RNDN);
}

Value Quieted(Value nan) { return {nan.significand | kQuietBit, nan.signExponent}; }

// The NaN that comes out when a NaN or an unsupported encoding goes in:
// an unsupported operand makes the real indefinite; of two NaNs a quiet one
// wins over a signalling one, then the larger significand, then the positive
// sign. The order of the operands never matters.
std::optional<Value> NaNResult(Value a, Value b)
{
    const Kind ka = Classify(a);
    const Kind kb = Classify(b);
    if (ka == Kind::Unsupported || kb == Kind::Unsupported)
        return kIndefinite;
    if (ka != Kind::NaN && kb != Kind::NaN)
        return std::nullopt;
    if (ka != Kind::NaN)
        return Quieted(b);
    if (kb != Kind::NaN)
        return Quieted(a);
    const bool quietA = (a.significand & kQuietBit) != 0;
    const bool quietB = (b.significand & kQuietBit) != 0;
    if (quietA != quietB)
        return quietA ? a : b;
    if (a.significand != b.significand)
        return Quieted(a.significand > b.significand ? a : b);
    return Quieted(IsNegative(a) ? b : a);
}

using BinaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

Value Compute(BinaryOperation operation, Value a, Value b)
{
    if (const std::optional<Value> nan = NaNResult(a, b))
        return *nan;
    UseExtendedRange();
    const Number x(a);
    const Number y(b);
    Number result;
    Fit(result.get(), operation(result.get(), x.get(), y.get(), MPFR_RNDN));
    // inf − inf, 0 × inf, 0 / 0, inf / inf.
    if (mpfr_nan_p(result.get()))
        return kIndefinite;
    return result.pattern();
}

// Orders two values; nothing when either is a NaN or unsupported.
std::optional<int> Order(Value a, Value b)
{
    if (IsNaN(a) || IsNaN(b))
        return std::nullopt;
    UseExtendedRange();
    const Number x(a);
    const Number y(b);
    return mpfr_cmp(x.get(), y.get());
}

}  // namespace

Value Add(Value a, Value b) { return Compute(mpfr_add, a, b); }
Value Sub(Value a, Value b) { return Compute(mpfr_sub, a, b); }
Value Mul(Value a, Value b) { return Compute(mpfr_mul, a, b); }
Value Div(Value a, Value b) { return Compute(mpfr_div, a, b); }

// Outside its domain the unit's FXTRACT and FISTP give the integer
// indefinite, and so does this.
int BinaryExponent(Value a)
{
    if (!IsFinite(a) || Classify(a) == Kind::Zero)
        return std::numeric_limits<int>::min();
    UseExtendedRange();
    const Number x(a);
    return int(mpfr_get_exp(x.get()) - 1);
}

// Rounded once to 53 bits over the whole extended range, then brought into
// binary64's range and its denormals, the ternary value carried along.
double ToDouble(Value a)
{
    const Kind kind = Classify(a);
    if (kind == Kind::Unsupported)
        return BitCast<double>(kDoubleIndefinite);
    if (kind == Kind::NaN) {
        constexpr int kShift = 11;  // 63 fraction bits down to 52
        const std::uint64_t sign = IsNegative(a) ? std::uint64_t(1) << 63 : 0;
        return BitCast<double>(sign | 0x7FF8000000000000 | (a.significand & ~kIntegerBit) >> kShift);
    }
    UseExtendedRange();
    const Number x(a);
    mp_limb_t limbs[(kDoublePrecision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS];
    mpfr_t d;
    mpfr_custom_init(limbs, kDoublePrecision);
    mpfr_custom_init_set(d, MPFR_ZERO_KIND, 0, kDoublePrecision, limbs);
    const int ternary = mpfr_set(d, x.get(), MPFR_RNDN);
    mpfr_set_emin(kDoubleMinExponent);
    mpfr_set_emax(kDoubleMaxExponent);
    Fit(d, ternary);
    const double stored = mpfr_get_d(d, MPFR_RNDN);
    UseExtendedRange();
    return stored;
}

bool Equal(Value a, Value b)
{
    const std::optional<int> order = Order(a, b);
    return order && *order == 0;
}

bool Less(Value a, Value b)
{
    const std::optional<int> order = Order(a, b);
    return order && *order < 0;
}

bool LessEqual(Value a, Value b)
{
    const std::optional<int> order = Order(a, b);
    return order && *order <= 0;
}

}  // namespace quelmar::portable
