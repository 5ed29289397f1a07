// The calculation core behind the plain interface of fuzz/differential_side.h,
// compiled once per backend of Extended.
#include "fuzz/differential_side.h"

#include <iterator>
#include <string>
#include <string_view>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "calc/number_text.h"
#include "platform/bit_cast.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "text/failure_text.h"
#include "text/language.h"

namespace differential {

namespace {

using quelmar::Extended;

Extended ToExtended(Pattern p) { return Extended::fromBits(p.signExponent, p.significand); }

Pattern ToPattern(Extended x) { return {x.significand(), x.signExponent()}; }

// Each backend's build has exception types of its own, so failures are compared as this shared
// enum. The pointer form of dynamic_cast gives null on a mismatch, and the first match decides.
Failure KindOf(const quelmar::Exception& failure)
{
    if (dynamic_cast<const quelmar::EInvalidOp*>(&failure))
        return Failure::InvalidOp;
    if (dynamic_cast<const quelmar::EZeroDivide*>(&failure))
        return Failure::ZeroDivide;
    if (dynamic_cast<const quelmar::EOverflow*>(&failure))
        return Failure::Overflow;
    if (dynamic_cast<const quelmar::EConvertError*>(&failure))
        return Failure::ConvertError;
    return Failure::Other;
}

// Runs a call of the core and names the failure it ended in.
template <typename Call>
Failure FailureOf(Call&& call)
{
    try {
        call();
    } catch (const quelmar::Exception& failure) {
        return KindOf(failure);
    }
    return Failure::None;
}

Checked RunChecked(Extended (*operation)(Extended, Extended), Extended a, Extended b)
{
    Checked checked;
    // When the operation throws, the assignment is never reached and value keeps its zero pattern,
    // so two sides that fail alike compare equal.
    checked.failure = FailureOf([&] { checked.value = ToPattern(operation(a, b)); });
    return checked;
}

// The view covers the parameter itself, one unit with no terminator, and is valid only until this
// function returns.
void UseDecimalMark(char16_t mark) { quelmar::LoadDecimalMark(std::u16string_view(&mark, 1)); }

void Initialize()
{
    quelmar::ResetFloatingPointUnit();
    UseDecimalMark(u',');
}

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
    // The first entry ends up highest: a == b in bit 8, isNegative in bit 0. For a = 1 and b = 2
    // the bits are 011000010, which is 194.
    const bool predicates[] = {a == b, a<b, a <= b, a> b, a >= b, a.isNaN(), a.isInf(), a.isFinite(), a.isNegative()};
    for (bool p : predicates)
        r.predicates = r.predicates << 1 | unsigned(p);
    r.storeFailure = FailureOf([&] { r.stored = quelmar::BitCast<std::uint64_t>(quelmar::StoreToDouble(a)); });
    r.storedUnchecked = quelmar::BitCast<std::uint64_t>(a.toDoubleUnchecked());
    r.binaryExponent = a.binaryExponent();
    // Both conversions reuse the significand of a: 0x8000000000000000 becomes -0.0 as a double and
    // -2^63 as an integer.
    r.fromDouble = ToPattern(Extended(quelmar::BitCast<double>(pa.significand)));
    r.fromInteger = ToPattern(Extended(static_cast<std::int64_t>(pa.significand)));
    return r;
}

Reading Read(const std::u16string& text, char16_t mark)
{
    UseDecimalMark(mark);
    Reading reading;
    try {
        // Only EConvertError counts as an outcome here; another exception escapes and stops the
        // run.
        reading.value = ToPattern(quelmar::ReadNumberText(text));
    } catch (const quelmar::EConvertError& failure) {
        reading.failure = Failure::ConvertError;
        reading.message = quelmar::FailureMessage(failure, quelmar::kSourceLanguage);
    }
    return reading;
}

std::u16string Write(Pattern value, char16_t mark)
{
    UseDecimalMark(mark);
    return quelmar::WriteNumberText(ToExtended(value));
}

Calculation Calculate(const std::array<int, 3>& units, const std::array<std::u16string, 3>& texts)
{
    using quelmar::CalcState;
    UseDecimalMark(u',');
    // CalcState outlives the call, so it is replaced whole; otherwise an earlier input could show
    // in this result and a crash file might not reproduce alone.
    CalcState = quelmar::CalcStateRecord{};
    quelmar::PlainForm form(texts[0], units[0], texts[1], units[1], texts[2], units[2]);
    Calculation c;
    try {
        quelmar::Calculate(form);
    } catch (const quelmar::Exception& failure) {
        c.failure = KindOf(failure);
        c.message = quelmar::FailureMessage(failure, quelmar::kSourceLanguage);
    }
    // Form and record are copied after a failure too, so what Calculate had changed before it
    // threw is compared as well.
    for (std::size_t i = 0; i < c.texts.size(); ++i)
        c.texts[i] = form.texts[i];
    c.capUnit = form.capUnitCaption;
    c.indUnit = form.indUnitCaption;
    // Kept as bits for the comparison: as doubles, 0.0 and -0.0 would pass as equal and a NaN
    // would differ from itself.
    const double numbers[] = {CalcState.SelfCap,     CalcState.CapScaled,   CalcState.IndQuantity, CalcState.IndScaled,
                              CalcState.Freq1Factor, CalcState.Freq2Factor, CalcState.CapFactor,   CalcState.Omega1Sq,
                              CalcState.Omega2Sq,    CalcState.CapRatio,    CalcState.OmegaSqDiff};
    // The loop below runs to the size of c.numbers, so a shorter list would be read past its end
    // and a longer one cut off.
    static_assert(std::size(numbers) == std::tuple_size_v<decltype(c.numbers)>);
    for (std::size_t i = 0; i < c.numbers.size(); ++i)
        c.numbers[i] = quelmar::BitCast<std::uint64_t>(numbers[i]);
    c.capSteps = CalcState.CapSteps;
    c.indSteps = CalcState.IndSteps;
    for (std::size_t i = 0; i < c.savedTexts.size(); ++i)
        c.savedTexts[i] = CalcState.SavedTexts[i];
    return c;
}

}  // namespace

#if defined(QUELMAR_EXTENDED_X87)
// Each build defines one of the two objects, and the functions behind it have internal linkage, so
// the two do not clash when linked into one program.
extern const Side kX87Side = {"x87", Initialize, RunArithmetic, Read, Write, Calculate};
#else
extern const Side kPortableSide = {"portable", Initialize, RunArithmetic, Read, Write, Calculate};
#endif

}  // namespace differential
