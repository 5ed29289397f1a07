// Extended and its backend: where the program's failures arise and what
// passes silently; the unit's rules for NaNs, unsupported encodings,
// denormals and stores, which either backend must follow bit for bit (the
// expected patterns were observed on an x87 unit); and the mode.
#include <cfloat>
#include <climits>
#include <limits>
#include <string>
#include <string_view>

#include "platform/bit_cast.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"
#include "text/failure_text.h"

#if defined(QUELMAR_EXTENDED_PORTABLE)
#include <mpfr.h>
#endif

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

// Tests extended arithmetic along two paths. Run takes the checked functions Add, Sub, Mul, Div
// and StoreToDouble and reports which failure they throw; Apply takes the operators and unchecked
// members of Extended and reports the resulting bit pattern as text. The same situation can
// therefore appear in both tables, as a failure in one and as a pattern in the other. Both tables
// reset the floating-point unit before each row. The last cases are compiled only for one backend
// and check the state it shares with other code: the x87 control word or MPFR's global settings.
enum class Op { Add, Sub, Mul, Div, MulThenStore, Store };

// The failure an operation raised, by its class.
std::string Run(Op op, Extended a, Extended b)
{
    // Results are dropped, since only the failure matters. Any other exception passes through and
    // fails the test instead of being reported as "none".
    try {
        switch (op) {
        case Op::Add: Add(a, b); break;
        case Op::Sub: Sub(a, b); break;
        case Op::Mul: Mul(a, b); break;
        case Op::Div: Div(a, b); break;
        // Either step may raise the overflow, so "none" means that both the product and the store
        // went through.
        case Op::MulThenStore: StoreToDouble(Mul(a, b)); break;
        case Op::Store: StoreToDouble(a); break;
        }
    } catch (const EInvalidOp&) {
        return "EInvalidOp";
    } catch (const EZeroDivide&) {
        return "EZeroDivide";
    } catch (const EOverflow&) {
        return "EOverflow";
    }
    return "none";
}

// Patterns that the rules below take apart.
constexpr Extended kOne = Extended::fromBits(0x3FFF, 0x8000000000000000);
// The first argument holds the sign in bit 15 and an exponent biased by 16383; the second is the
// significand, whose top bit is the explicit integer bit. Infinity has the highest exponent and
// nothing but the integer bit.
constexpr Extended kInf = Extended::fromBits(0x7FFF, 0x8000000000000000);
constexpr Extended kMax = Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
// With exponent field 0 the lowest significand bit is worth 2^(-16382 - 63) = 2^-16445.
constexpr Extended kSmallestDenormal = Extended::fromBits(0x0000, 0x0000000000000001);
// Bit 62 tells a quiet NaN from a signalling one: a significand starting with C has it set, one
// starting with 8 has it clear. The low digits 1 and 2 differ so that a result shows which operand
// it came from.
const Extended kQuietNaN1 = Extended::fromBits(0x7FFF, 0xC000000000000001);
const Extended kQuietNaN2 = Extended::fromBits(0x7FFF, 0xC000000000000002);
const Extended kSignallingNaN1 = Extended::fromBits(0x7FFF, 0x8000000000000001);
const Extended kSignallingNaN2 = Extended::fromBits(0x7FFF, 0x8000000000000002);
// This and the next two patterns lack the integer bit although their exponent field is not zero.
// The unit supports no such encoding and treats them as invalid operands, not as numbers.
const Extended kPseudoNaN = Extended::fromBits(0x7FFF, 0x4000000000000001);
const Extended kPseudoInfinity = Extended::fromBits(0x7FFF, 0x0000000000000000);
const Extended kUnnormal = Extended::fromBits(0x3FFF, 0x4000000000000000);
// The reverse case: exponent field 0 with the integer bit set. It has the value that the same
// significand has under exponent field 1.
const Extended kPseudoDenormal = Extended::fromBits(0x0000, 0x8000000000000001);
// The real indefinite, a negative quiet NaN with no payload, in the text form that Bits returns.
const std::string kIndefinite = "FFFF C000000000000000";

// What the backend makes of one operation, as text.
enum class Rule { Add, Sub, Mul, Div, ToDouble, BinaryExponent, Equal, Less, Classify };

std::string YesNo(bool b) { return b ? "true" : "false"; }

std::string Apply(Rule rule, Extended a, Extended b)
{
    switch (rule) {
    case Rule::Add: return Bits(a + b);
    case Rule::Sub: return Bits(a - b);
    case Rule::Mul: return Bits(a * b);
    case Rule::Div: return Bits(a / b);
    // Unchecked, so a value too large for binary64 gives the pattern of infinity, where
    // StoreToDouble raises EOverflow.
    case Rule::ToDouble: return DoubleBits(a.toDoubleUnchecked());
    case Rule::BinaryExponent: return std::to_string(a.binaryExponent());
    case Rule::Equal: return YesNo(a == b);
    case Rule::Less: return YesNo(a < b);
    case Rule::Classify:
        return "nan " + YesNo(a.isNaN()) + " inf " + YesNo(a.isInf()) + " finite " + YesNo(a.isFinite()) +
               " negative " + YesNo(a.isNegative());
    }
    // Reached only by a value outside the enumerators; the empty text matches no expected result.
    return {};
}

}  // namespace

TEST_SUITE("core_extended")
{
    TEST_CASE_FIXTURE(CleanSlate, "faults arise where the unit would trap, and only there")
    {
        const Extended zero = 0.0;
        // 2^-13000, whose square 2^-26000 lies far below the smallest denormal, 2^-16445.
        // Underflow must pass silently.
        const Extended tiny = Extended::fromBits(0x3FFF - 13000, 0x8000000000000000);
        struct Row {
            std::string_view name;
            Op op;
            Extended a;
            Extended b;
            std::string_view outcome;
        };
        // 0/0 is an invalid operation, not a division by zero, while infinity/0 raises nothing.
        // 1e300 * 1e300 fits the extended range and fails only when stored. For the halfway rows,
        // a store keeps 53 of the 64 significand bits and rounds off the low 11: DBL_MAX ends in
        // F800 and half its unit is 0x400, so FC00 is the tie. DBL_MAX has an odd significand, so
        // the tie goes up to 2^1024 and overflows, while FBFF still rounds down.
        const Row rows[] = {
            {"0/0", Op::Div, zero, zero, "EInvalidOp"},
            {"-0/0", Op::Div, -zero, zero, "EInvalidOp"},
            {"1/0", Op::Div, kOne, zero, "EZeroDivide"},
            {"-5/-0", Op::Div, Extended(-5), -zero, "EZeroDivide"},
            {"denormal/0", Op::Div, kSmallestDenormal, zero, "EZeroDivide"},
            {"inf/0 passes", Op::Div, kInf, zero, "none"},
            {"inf/inf", Op::Div, kInf, kInf, "EInvalidOp"},
            {"inf-inf", Op::Sub, kInf, kInf, "EInvalidOp"},
            {"inf+-inf", Op::Add, kInf, -kInf, "EInvalidOp"},
            {"0*inf", Op::Mul, zero, kInf, "EInvalidOp"},
            {"NaN operand passes", Op::Mul, kQuietNaN1, zero, "none"},
            {"unsupported operand passes", Op::Add, kUnnormal, kOne, "none"},
            {"extended overflow", Op::Mul, kMax, Extended(2), "EOverflow"},
            {"extended sum overflow", Op::Add, kMax, kMax, "EOverflow"},
            {"quotient overflow", Op::Div, kMax, Extended(0.5), "EOverflow"},
            {"1e300*1e300 stored", Op::MulThenStore, Extended(1e300), Extended(1e300), "EOverflow"},
            {"1e300*1e300 in extended", Op::Mul, Extended(1e300), Extended(1e300), "none"},
            {"1e-300*1e-300 stored", Op::MulThenStore, Extended(1e-300), Extended(1e-300), "none"},
            {"extended underflow", Op::Mul, tiny, tiny, "none"},
            {"store DBL_MAX", Op::Store, Extended(DBL_MAX), zero, "none"},
            // Rounds down to DBL_MAX: below the binary64 halfway point.
            {"store just below the halfway point", Op::Store, Extended::fromBits(0x43FE, 0xFFFFFFFFFFFFFBFF), zero,
             "none"},
            {"store the halfway point", Op::Store, Extended::fromBits(0x43FE, 0xFFFFFFFFFFFFFC00), zero, "EOverflow"},
            {"store 2^1024", Op::Store, Extended::fromBits(0x43FF, 0x8000000000000000), zero, "EOverflow"},
            {"store infinity passes", Op::Store, kInf, zero, "none"},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            // Keeps whatever a faulting row leaves in the unit from deciding the outcome of the
            // next one.
            ResetFloatingPointUnit();
            CHECK(Run(row.op, row.a, row.b) == row.outcome);
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "an extended product divided before the store does not overflow")
    {
        // The product, about 1e600, is far above DBL_MAX but within the extended range. It must
        // stay an Extended until the division brings it back; a store in between would raise
        // EOverflow.
        const Extended product = Mul(1e300, 1e300);
        CHECK_BITS(StoreToDouble(Div(product, 1e300)), 1e300);
        // 1e-600 is far less than half the smallest binary64 denormal, so the store gives positive
        // zero without a failure.
        CHECK_BITS(StoreToDouble(Mul(1e-300, 1e-300)), 0.0);
    }

    TEST_CASE_FIXTURE(CleanSlate, "messages")
    {
        CHECK(FailureMessage(EInvalidOp(), "de") == u"Ungültige Gleitkommaoperation"s);
        CHECK(FailureMessage(EZeroDivide(), "de") == u"Gleitkommadivision durch Null"s);
        CHECK(FailureMessage(EOverflow(), "de") == u"Gleitkommaüberlauf"s);
        CHECK(FailureMessage(EConvertError(u"1,2,3"), "de") == u"'1,2,3' ist kein gültiger Gleitkommawert"s);
        // The text is substituted, never taken as a format.
        CHECK(FailureMessage(EConvertError(u"%s%n%1"), "de") == u"'%s%n%1' ist kein gültiger Gleitkommawert"s);
    }

    // Constants are spelled at compile time, values from patterns at run
    // time; on x87 these are two different paths.
    TEST_CASE_FIXTURE(CleanSlate, "constants and patterns")
    {
        constexpr Extended kTwoPi = Extended::fromBits(0x4001, 0xC90FDAA22168C235);
        constexpr Extended kTen = Extended(10);
        constexpr Extended kMinusOne = Extended(-1);
        // A denormal of binary64 is a normal number here: 2^-1074 has the exponent field 16383 -
        // 1074 = 0x3BCD and the integer bit set.
        constexpr Extended kDoubleDenormal = Extended(std::numeric_limits<double>::denorm_min());
        constexpr Extended kMinusHalf = Extended(-0.5);
        // The sign of zero must survive the conversion, which a conversion by way of an integer
        // would lose.
        constexpr Extended kNegativeZero = Extended(-0.0);
        // -2^63 needs a magnitude that int64 cannot hold as a positive value, so negating the
        // integer first would overflow. The exponent field is 16383 + 63 = 0x403E, or 0xC03E with
        // the sign.
        constexpr Extended kInt64Min = Extended(std::numeric_limits<std::int64_t>::min());
        constexpr Extended kSmallest = Extended::fromBits(0x0000, 0x0000000000000001);
        constexpr Extended kLargestDenormal = Extended::fromBits(0x0000, 0x7FFFFFFFFFFFFFFF);
        constexpr Extended kLargest = Extended::fromBits(0xFFFE, 0xFFFFFFFFFFFFFFFF);
        constexpr Extended kMinusInfinity = Extended::fromBits(0xFFFF, 0x8000000000000000);
        struct Row {
            std::string_view name;
            Extended constant;
            std::string_view pattern;
            Extended value;
        };
        // The last column reaches the same number by another way, mostly by arithmetic. The
        // smallest normal number and the denormals share the unit 2^-16445, so subtracting one
        // unit from 8000000000000000 gives exactly 7FFFFFFFFFFFFFFF, the largest denormal.
        const Row rows[] = {
            {"2 pi", kTwoPi, "4001 C90FDAA22168C235", Extended::fromBits(0x4001, 0xC90FDAA22168C235)},
            {"10", kTen, "4002 A000000000000000", Extended(10.0)},
            {"-1", kMinusOne, "BFFF 8000000000000000", Extended(-1.0)},
            {"binary64 denormal", kDoubleDenormal, "3BCD 8000000000000000",
             Extended::fromBits(0x3FFF - 1074, 0x8000000000000000)},
            {"-0.5", kMinusHalf, "BFFE 8000000000000000", Extended(-1) / Extended(2)},
            {"-0", kNegativeZero, "8000 0000000000000000", -Extended(0)},
            {"int64 min", kInt64Min, "C03E 8000000000000000", Extended(-1) * Extended::fromBits(0x403E, 1ULL << 63)},
            {"smallest denormal", kSmallest, "0000 0000000000000001", kSmallestDenormal},
            {"largest denormal", kLargestDenormal, "0000 7FFFFFFFFFFFFFFF",
             Extended::fromBits(0x0001, 0x8000000000000000) - kSmallestDenormal},
            {"-largest", kLargest, "FFFE FFFFFFFFFFFFFFFF", -kMax},
            {"-infinity", kMinusInfinity, "FFFF 8000000000000000", -kInf},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            // Comparing patterns instead of values tells -0 from 0, which the operator == does
            // not.
            CHECK(Bits(row.constant) == row.pattern);
            CHECK(Bits(row.value) == row.pattern);
        }
    }

    // For two NaNs the rows pin an order of choice: a quiet one wins over a signalling one, then
    // the larger significand wins, then the positive sign. A signalling NaN that is chosen gets
    // bit 62 set, so 8000000000000001 becomes C000000000000001. An unsupported operand overrides
    // all this and gives the indefinite, even beside a NaN.
    TEST_CASE_FIXTURE(CleanSlate, "the unit's rules, bit for bit")
    {
        const Extended zero = 0.0;
        struct Row {
            std::string_view name;
            Rule rule;
            Extended a;
            Extended b;
            // Owns its text because some rows build it with std::to_string; a string_view would
            // outlive those temporaries before the loop reads it.
            std::string expected;
        };
        // Some rows worked out: three smallest denormals halved are 1.5 units, a tie that goes to
        // the even 2. The unit of the largest value is 2^16320, so exponent field 0x7FBE, 2^16319,
        // is half of it and 0x7FBD a quarter. A store cuts 11 bits from a NaN's significand, so
        // FFFFF leaves 1FF and a payload of 1 vanishes; a load shifts the other way, 123 to 91800.
        // Binary exponents follow the highest set bit, so the smallest denormal has -16445, while
        // zero and infinity give INT_MIN.
        const Row rows[] = {
            // Which NaN comes out: never depends on the order of the operands.
            {"QNaN + QNaN: larger significand", Rule::Add, kQuietNaN1, kQuietNaN2, "7FFF C000000000000002"},
            {"QNaN * QNaN, swapped", Rule::Mul, kQuietNaN2, kQuietNaN1, "7FFF C000000000000002"},
            {"QNaN + SNaN: the quiet one", Rule::Add, kQuietNaN1, kSignallingNaN2, "7FFF C000000000000001"},
            {"SNaN / QNaN: the quiet one", Rule::Div, kSignallingNaN2, kQuietNaN1, "7FFF C000000000000001"},
            {"SNaN + SNaN: larger, quieted", Rule::Sub, kSignallingNaN1, kSignallingNaN2, "7FFF C000000000000002"},
            {"equal significands: positive", Rule::Add, -kQuietNaN2, kQuietNaN2, "7FFF C000000000000002"},
            {"-QNaN - SNaN: the quiet one", Rule::Sub, -kQuietNaN1, kSignallingNaN1, "FFFF C000000000000001"},
            {"SNaN * 1: quieted", Rule::Mul, kOne, kSignallingNaN1, "7FFF C000000000000001"},
            // Invalid operations and operands give the real indefinite.
            {"inf - inf", Rule::Sub, kInf, kInf, kIndefinite},
            {"0 * inf", Rule::Mul, zero, -kInf, kIndefinite},
            {"0 / 0", Rule::Div, zero, zero, kIndefinite},
            {"inf / inf", Rule::Div, kInf, kInf, kIndefinite},
            {"unnormal + 1", Rule::Add, kUnnormal, kOne, kIndefinite},
            {"pseudo-NaN + QNaN", Rule::Add, kPseudoNaN, kQuietNaN1, kIndefinite},
            {"SNaN * pseudo-infinity", Rule::Mul, kSignallingNaN1, kPseudoInfinity, kIndefinite},
            // A pseudo-denormal is read as the value it spells.
            {"pseudo-denormal * 1", Rule::Mul, kPseudoDenormal, kOne, "0001 8000000000000001"},
            {"pseudo-denormal + itself", Rule::Add, kPseudoDenormal, kPseudoDenormal, "0002 8000000000000001"},
            // Denormal results are rounded once, ties to even.
            {"smallest denormal / 2", Rule::Div, kSmallestDenormal, Extended(2), "0000 0000000000000000"},
            {"3 smallest denormals / 2", Rule::Mul, Extended::fromBits(0x0000, 3), Extended(0.5),
             "0000 0000000000000002"},
            {"-smallest normal / 2", Rule::Div, -Extended::fromBits(0x0001, 0x8000000000000000), Extended(2),
             "8000 4000000000000000"},
            // Overflow: half a unit above the largest value rounds away (its
            // significand is odd), a quarter does not.
            {"largest + half a unit", Rule::Add, kMax, Extended::fromBits(0x7FBE, 0x8000000000000000),
             "7FFF 8000000000000000"},
            {"largest + a quarter unit", Rule::Add, kMax, Extended::fromBits(0x7FBD, 0x8000000000000000),
             "7FFE FFFFFFFFFFFFFFFF"},
            {"1 - 1: +0", Rule::Sub, kOne, kOne, "0000 0000000000000000"},
            {"-0 + -0", Rule::Add, -zero, -zero, "8000 0000000000000000"},

            // Stores into binary64: once rounded, NaN payloads kept.
            {"store 2^-1075: tie to 0", Rule::ToDouble, Extended::fromBits(0x3FFF - 1075, 1ULL << 63), zero,
             "double 0000000000000000"},
            {"store 2^-1075 and a bit: up", Rule::ToDouble, Extended::fromBits(0x3FFF - 1075, (1ULL << 63) | 1), zero,
             "double 0000000000000001"},
            {"store -denormal: -0", Rule::ToDouble, -kSmallestDenormal, zero, "double 8000000000000000"},
            {"store the halfway point above DBL_MAX", Rule::ToDouble, Extended::fromBits(0x43FE, 0xFFFFFFFFFFFFFC00),
             zero, "double 7FF0000000000000"},
            {"store QNaN: payload cut", Rule::ToDouble, Extended::fromBits(0x7FFF, 0xC0000000000FFFFF), zero,
             "double 7FF80000000001FF"},
            {"store SNaN: quieted", Rule::ToDouble, -kSignallingNaN1, zero, "double FFF8000000000000"},
            {"store unnormal: indefinite", Rule::ToDouble, kUnnormal, zero, "double FFF8000000000000"},
            {"store pseudo-NaN: indefinite", Rule::ToDouble, kPseudoNaN, zero, "double FFF8000000000000"},
            {"load SNaN: quieted", Rule::Mul, Extended(BitCast<double>(std::uint64_t{0xFFF0000000000123})), kOne,
             "FFFF C000000000091800"},

            {"exponent of 1", Rule::BinaryExponent, kOne, zero, "0"},
            {"exponent of -largest", Rule::BinaryExponent, -kMax, zero, "16383"},
            {"exponent of smallest denormal", Rule::BinaryExponent, kSmallestDenormal, zero, "-16445"},
            {"exponent of pseudo-denormal", Rule::BinaryExponent, kPseudoDenormal, zero, "-16382"},
            {"exponent of 0", Rule::BinaryExponent, zero, zero, std::to_string(INT_MIN)},
            {"exponent of infinity", Rule::BinaryExponent, kInf, zero, std::to_string(INT_MIN)},

            {"-0 == 0", Rule::Equal, -zero, zero, "true"},
            {"pseudo-denormal == its value", Rule::Equal, kPseudoDenormal,
             Extended::fromBits(0x0001, 0x8000000000000001), "true"},
            {"unnormal == itself", Rule::Equal, kUnnormal, kUnnormal, "false"},
            {"NaN < 1", Rule::Less, kQuietNaN1, kOne, "false"},
            {"denormal < pseudo-denormal", Rule::Less, Extended::fromBits(0x0000, 0x7FFFFFFFFFFFFFFF), kPseudoDenormal,
             "true"},

            {"class of pseudo-NaN", Rule::Classify, -kPseudoNaN, zero, "nan true inf false finite false negative true"},
            {"class of pseudo-infinity", Rule::Classify, kPseudoInfinity, zero,
             "nan true inf false finite false negative false"},
            {"class of pseudo-denormal", Rule::Classify, kPseudoDenormal, zero,
             "nan false inf false finite true negative false"},
            {"class of -infinity", Rule::Classify, -kInf, zero, "nan false inf true finite false negative true"},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            ResetFloatingPointUnit();
            // A comparison of text, so for NaNs the sign and payload count as well, which no
            // comparison of values could show.
            CHECK(Apply(row.rule, row.a, row.b) == row.expected);
        }
    }

#if defined(QUELMAR_EXTENDED_X87)
    TEST_CASE_FIXTURE(CleanSlate, "a fault resets the unit")
    {
        // A changed precision would show in the last bits of every result.
        x87::LoadControlWord(0x027F);
        // Run only catches the exception and reloads nothing, so the standard word checked next
        // must have been restored on the way to the failure.
        CHECK(Run(Op::Div, kOne, 0.0) == "EZeroDivide");
        CHECK(x87::CurrentControlWord() == x87::kControlWord);
    }

    TEST_CASE_FIXTURE(CleanSlate, "the quiet scope gives the caller's word back")
    {
        // The caller's word has to differ from kControlWord, or neither the change on entry nor
        // the return on exit would be visible.
        x87::LoadControlWord(0x027F);
        {
            // The inner braces end the scope object's life before the final check; its destructor
            // puts the earlier word back.
            QuietFloatingPointScope scope;
            CHECK(x87::CurrentControlWord() == x87::kControlWord);
        }
        CHECK(x87::CurrentControlWord() == std::uint16_t(0x027F));
    }
#endif

#if defined(QUELMAR_EXTENDED_PORTABLE)
    // Another user of MPFR may leave any exponent range and default
    // precision behind; every operation sets up its own.
    TEST_CASE_FIXTURE(CleanSlate, "MPFR state left by others")
    {
        // Widest exponent range, more precision than the 64 bits of an Extended, and rounding
        // upwards: each would spoil a result below if an operation relied on it.
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
        mpfr_set_default_prec(200);
        mpfr_set_default_rounding_mode(MPFR_RNDU);
        // Half a unit is a tie and goes to the even 0. Under the upward rounding set above it
        // would become one unit, and in the wide exponent range it would not need rounding at all.
        CHECK(Bits(kSmallestDenormal / Extended(2)) == "0000 0000000000000000");
        // The bits cut off amount to two thirds of a unit, so the last digit becomes B whether
        // rounding goes upwards or to nearest; this row tests the precision.
        CHECK(Bits(Extended(1) / Extended(3)) == "3FFD AAAAAAAAAAAAAAAB");
        // In the wide range the sum would be an ordinary finite number, so infinity shows that the
        // extended limit was applied.
        CHECK(Bits(kMax + kMax) == "7FFF 8000000000000000");
        // Widened again so that the store meets a foreign lower limit, whatever range the
        // operations above have left.
        mpfr_set_emin(mpfr_get_emin_min());
        CHECK(DoubleBits(Extended::fromBits(0x3FFF - 1075, 1ULL << 63).toDoubleUnchecked()) ==
              "double 0000000000000000");
        // Puts back MPFR's own defaults, 53 bits and rounding to nearest, because these settings
        // are global and outlast the test.
        mpfr_set_default_prec(53);
        mpfr_set_default_rounding_mode(MPFR_RNDN);
    }
#endif
}
