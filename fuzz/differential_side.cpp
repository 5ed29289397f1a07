// The calculation core behind the plain interface of fuzz/differential_side.h,
// compiled once per backend of Extended.
#include "fuzz/differential_side.h"

#include <bit>

#include "calc/number_text.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"

namespace differential {

namespace {

using quelmar::Extended;

Extended ToExtended(Pattern p) { return Extended::fromBits(p.signExponent, p.significand); }

Pattern ToPattern(Extended x) { return {x.significand(), x.signExponent()}; }

// Runs a call of the core and names the failure it ended in.
template <typename Call>
Failure FailureOf(Call&& call)
{
    try {
        call();
    } catch (const quelmar::EInvalidOp&) {
        return Failure::InvalidOp;
    } catch (const quelmar::EZeroDivide&) {
        return Failure::ZeroDivide;
    } catch (const quelmar::EOverflow&) {
        return Failure::Overflow;
    } catch (const quelmar::EConvertError&) {
        return Failure::ConvertError;
    } catch (const quelmar::Exception&) {
        return Failure::Other;
    }
    return Failure::None;
}

Checked RunChecked(Extended (*operation)(Extended, Extended), Extended a, Extended b)
{
    Checked checked;
    checked.failure = FailureOf([&] { checked.value = ToPattern(operation(a, b)); });
    return checked;
}

void Initialize() { quelmar::ResetFloatingPointUnit(); }

Arithmetic RunArithmetic(Pattern pa, Pattern pb)
{
    const Extended a = ToExtended(pa);
    const Extended b = ToExtended(pb);
    Arithmetic r;
    r.sum = ToPattern(a + b);
    r.difference = ToPattern(a - b);
    r.product = ToPattern(a * b);
    r.quotient = ToPattern(a / b);
    r.negated = ToPattern(-a);
    r.magnitude = ToPattern(a.abs());
    r.checkedSum = RunChecked(quelmar::Add, a, b);
    r.checkedDifference = RunChecked(quelmar::Sub, a, b);
    r.checkedProduct = RunChecked(quelmar::Mul, a, b);
    r.checkedQuotient = RunChecked(quelmar::Div, a, b);
    const bool predicates[] = {a == b, a < b, a <= b, a > b, a >= b,
                               a.isNaN(), a.isInf(), a.isFinite(), a.isNegative()};
    for (bool p : predicates)
        r.predicates = r.predicates << 1 | unsigned(p);
    r.storeFailure = FailureOf([&] { r.stored = std::bit_cast<std::uint64_t>(quelmar::StoreToDouble(a)); });
    r.storedUnchecked = std::bit_cast<std::uint64_t>(a.toDoubleUnchecked());
    r.binaryExponent = a.binaryExponent();
    r.rounded = ToPattern(a.roundedToInteger());
    r.fromDouble = ToPattern(Extended(std::bit_cast<double>(pa.significand)));
    r.fromInteger = ToPattern(Extended(static_cast<std::int64_t>(pa.significand)));
    return r;
}

Reading Read(const QString& text, QChar mark)
{
    quelmar::SetDecimalMark(mark);
    Reading reading;
    try {
        reading.value = ToPattern(quelmar::ReadNumberText(text));
    } catch (const quelmar::EConvertError& failure) {
        reading.failure = Failure::ConvertError;
        reading.message = failure.message();
    }
    return reading;
}

QString Write(Pattern value, QChar mark)
{
    quelmar::SetDecimalMark(mark);
    return quelmar::WriteNumberText(ToExtended(value));
}

}  // namespace

#if defined(QUELMAR_EXTENDED_X87)
extern const Side kX87Side = {"x87", Initialize, RunArithmetic, Read, Write};
#else
extern const Side kPortableSide = {"portable", Initialize, RunArithmetic, Read, Write};
#endif

}  // namespace differential
