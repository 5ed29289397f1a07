// Extended and its backend: where the program's failures arise and what
// passes silently; the unit's rules for NaNs, unsupported encodings,
// denormals and stores, which either backend must follow bit for bit (the
// expected patterns were observed on an x87 unit); and the mode.
#include <QTest>

#include <bit>
#include <cfloat>
#include <climits>
#include <limits>

#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/extended_testing.h"

#if defined(QUELMAR_EXTENDED_PORTABLE)
#include <mpfr.h>
#endif

using namespace quelmar;

namespace {

// Tests extended floating-point arithmetic on two levels. The checked functions Add, Sub, Mul, Div
// and StoreToDouble go through Run, which turns the exception thrown, or its absence, into an
// Outcome. The plain operators and unchecked conversions go through Apply, which turns the result
// into text, so that NaNs, signed zeros and odd encodings compare exactly. Tables built from the
// shared bit patterns feed both, and init resets the unit before each row. The tests at the end
// depend on the backend compiled in: control word handling for x87, independence from foreign MPFR
// settings for the portable one.
enum class Op { Add, Sub, Mul, Div, MulThenStore, Store };
// None says only that nothing was thrown; the result may still be a NaN, an infinity or a zero.
enum class Outcome { None, InvalidOp, ZeroDivide, Overflow };

// Discards the numeric result and keeps the kind of failure. An exception of another type is not
// caught here, so it fails the test instead of passing for an Outcome.
Outcome Run(Op op, Extended a, Extended b)
{
    try {
        switch (op) {
        case Op::Add: Add(a, b); break;
        case Op::Sub: Sub(a, b); break;
        case Op::Mul: Mul(a, b); break;
        case Op::Div: Div(a, b); break;
        // The product stays in extended precision until the store, so an Overflow here can come
        // from either step; the row "1e300*1e300 in extended" shows that the product alone does
        // not throw.
        case Op::MulThenStore: StoreToDouble(Mul(a, b)); break;
        // Uses a alone; the rows pass zero for b.
        case Op::Store: StoreToDouble(a); break;
        }
    } catch (const EInvalidOp&) {
        return Outcome::InvalidOp;
    } catch (const EZeroDivide&) {
        return Outcome::ZeroDivide;
    } catch (const EOverflow&) {
        return Outcome::Overflow;
    }
    return Outcome::None;
}

// Patterns that the rules below take apart.
const Extended kOne = Extended::fromBits(0x3FFF, 0x8000000000000000);
// The format stores its integer bit explicitly: infinity has the highest exponent field, that bit
// set and a zero fraction.
const Extended kInf = Extended::fromBits(0x7FFF, 0x8000000000000000);
// (2 - 2^-63) * 2^16383: the highest finite exponent field with all significand bits set.
const Extended kMax = Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
// Exponent field 0 scales by 2^-16382 and the lowest bit weighs 2^-63, which gives 2^-16445.
const Extended kSmallestDenormal = Extended::fromBits(0x0000, 0x0000000000000001);
// Bit 62 marks a NaN as quiet. The low bits 1 and 2 act as tags that show which operand a result
// was taken from.
const Extended kQuietNaN1 = Extended::fromBits(0x7FFF, 0xC000000000000001);
const Extended kQuietNaN2 = Extended::fromBits(0x7FFF, 0xC000000000000002);
// Bit 62 is clear here. Quieting sets it, so this pattern turns into that of kQuietNaN1, and the
// second one into kQuietNaN2.
const Extended kSignallingNaN1 = Extended::fromBits(0x7FFF, 0x8000000000000001);
const Extended kSignallingNaN2 = Extended::fromBits(0x7FFF, 0x8000000000000002);
// Highest exponent field but a clear integer bit: an encoding the unit does not support, as are
// the next two.
const Extended kPseudoNaN = Extended::fromBits(0x7FFF, 0x4000000000000001);
const Extended kPseudoInfinity = Extended::fromBits(0x7FFF, 0x0000000000000000);
const Extended kUnnormal = Extended::fromBits(0x3FFF, 0x4000000000000000);
// Exponent field 0 with the integer bit set. It has the same value as exponent field 1 with the
// same significand.
const Extended kPseudoDenormal = Extended::fromBits(0x0000, 0x8000000000000001);
// The real indefinite: a negative quiet NaN without payload, the default answer to an invalid
// operation.
const QString kIndefinite = QStringLiteral("FFFF C000000000000000");

// What the backend makes of one operation, as text.
enum class Rule { Add, Sub, Mul, Div, ToDouble, RoundToInteger, BinaryExponent, Equal, Less, Classify };

// Goes by the bits, so the sign of a zero and the payload of a NaN stay visible. The padding keeps
// leading zeros, and toUpper applies to the digits alone, not to the prefix.
QString DoubleBits(double d)
{
    return QStringLiteral("double ") +
           QString::number(std::bit_cast<quint64>(d), 16).rightJustified(16, u'0').toUpper();
}

QString YesNo(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Uses the operators, which give a value where the checked functions throw: inf - inf yields the
// indefinite here and InvalidOp in Run. Rules with one operand ignore b.
QString Apply(Rule rule, Extended a, Extended b)
{
    switch (rule) {
    case Rule::Add: return Bits(a + b);
    case Rule::Sub: return Bits(a - b);
    case Rule::Mul: return Bits(a * b);
    case Rule::Div: return Bits(a / b);
    // Unchecked, because rows beyond the binary64 range expect an infinity and not an exception.
    case Rule::ToDouble: return DoubleBits(a.toDoubleUnchecked());
    case Rule::RoundToInteger: return Bits(a.roundedToInteger());
    case Rule::BinaryExponent: return QString::number(a.binaryExponent());
    case Rule::Equal: return YesNo(a == b);
    case Rule::Less: return YesNo(a < b);
    case Rule::Classify:
        // All four predicates go into one text, so a row also pins down those that must be false.
        return QStringLiteral("nan %1 inf %2 finite %3 negative %4")
            .arg(YesNo(a.isNaN()), YesNo(a.isInf()), YesNo(a.isFinite()), YesNo(a.isNegative()));
    }
    // No enumerator gets here; the return serves a value outside the enumeration.
    return {};
}

}  // namespace

// Test data columns hold their values in QVariant, which needs the types registered. The macro
// must stand outside any namespace, hence its place after the closing brace.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Rule)

class TestExtended : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per function, so a fault provoked by
    // one row does not carry over into the next.
    void init() { ResetFloatingPointUnit(); }

    void faults_data()
    {
        const Extended zero = 0.0;
        // 2^-13000. Its square, 2^-26000, lies far below the smallest denormal 2^-16445, so the
        // product underflows, and must do so silently.
        const Extended tiny = Extended::fromBits(0x3FFF - 13000, 0x8000000000000000);
        QTest::addColumn<Op>("op");
        QTest::addColumn<Extended>("a");
        QTest::addColumn<Extended>("b");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("0/0") << Op::Div << zero << zero << Outcome::InvalidOp;
        QTest::newRow("-0/0") << Op::Div << -zero << zero << Outcome::InvalidOp;
        QTest::newRow("1/0") << Op::Div << kOne << zero << Outcome::ZeroDivide;
        // A negative zero counts as a zero divisor too.
        QTest::newRow("-5/-0") << Op::Div << Extended(-5) << -zero << Outcome::ZeroDivide;
        // The dividend is tiny but not zero. A unit that flushed denormals would see 0/0 and
        // report InvalidOp instead.
        QTest::newRow("denormal/0") << Op::Div << kSmallestDenormal << zero << Outcome::ZeroDivide;
        // An infinite dividend makes the quotient an exact infinity, which is no division by zero.
        QTest::newRow("inf/0 passes") << Op::Div << kInf << zero << Outcome::None;
        QTest::newRow("inf/inf") << Op::Div << kInf << kInf << Outcome::InvalidOp;
        QTest::newRow("inf-inf") << Op::Sub << kInf << kInf << Outcome::InvalidOp;
        QTest::newRow("inf+-inf") << Op::Add << kInf << -kInf << Outcome::InvalidOp;
        QTest::newRow("0*inf") << Op::Mul << zero << kInf << Outcome::InvalidOp;
        QTest::newRow("NaN operand passes") << Op::Mul << kQuietNaN1 << zero << Outcome::None;
        // The operators turn this sum into the indefinite, as the unitRules table shows, yet the
        // checked Add does not throw.
        QTest::newRow("unsupported operand passes") << Op::Add << kUnnormal << kOne << Outcome::None;
        QTest::newRow("extended overflow") << Op::Mul << kMax << Extended(2) << Outcome::Overflow;
        QTest::newRow("extended sum overflow") << Op::Add << kMax << kMax << Outcome::Overflow;
        QTest::newRow("quotient overflow") << Op::Div << kMax << Extended(0.5) << Outcome::Overflow;
        // 1e600 is about 2^1993: well inside the extended range, far beyond the binary64 limit
        // just under 2^1024.
        QTest::newRow("1e300*1e300 stored")
            << Op::MulThenStore << Extended(1e300) << Extended(1e300) << Outcome::Overflow;
        QTest::newRow("1e300*1e300 in extended") << Op::Mul << Extended(1e300) << Extended(1e300) << Outcome::None;
        // 1e-600 becomes 0 in binary64, and underflow is not reported.
        QTest::newRow("1e-300*1e-300 stored")
            << Op::MulThenStore << Extended(1e-300) << Extended(1e-300) << Outcome::None;
        QTest::newRow("extended underflow") << Op::Mul << tiny << tiny << Outcome::None;
        QTest::newRow("store DBL_MAX") << Op::Store << Extended(DBL_MAX) << zero << Outcome::None;
        // Rounds down to DBL_MAX: below the binary64 halfway point.
        QTest::newRow("store just below the halfway point")
            << Op::Store << Extended::fromBits(0x43FE, 0xFFFFFFFFFFFFFBFF) << zero << Outcome::None;
        // DBL_MAX has the significand FFFFFFFFFFFFF800 here; half a binary64 unit more gives
        // ...FC00. The tie goes to the even neighbour, which is 2^1024 and no longer fits.
        QTest::newRow("store the halfway point")
            << Op::Store << Extended::fromBits(0x43FE, 0xFFFFFFFFFFFFFC00) << zero << Outcome::Overflow;
        QTest::newRow("store 2^1024") << Op::Store << Extended::fromBits(0x43FF, 0x8000000000000000) << zero
                                      << Outcome::Overflow;
        // The operand is infinite already, so nothing overflows in the store.
        QTest::newRow("store infinity passes") << Op::Store << kInf << zero << Outcome::None;
    }

    void faults()
    {
        QFETCH(Op, op);
        QFETCH(Extended, a);
        QFETCH(Extended, b);
        QFETCH(Outcome, outcome);
        QCOMPARE(Run(op, a, b), outcome);
    }

    // An intermediate 1e600 must survive until the division brings it back into range. Were the
    // product narrowed to double first, the first check would end in an overflow.
    void extendedProductDividedBeforeStore()
    {
        const Extended product = Mul(1e300, 1e300);
        QCOMPARE(StoreToDouble(Div(product, 1e300)), 1e300);
        QCOMPARE(StoreToDouble(Mul(1e-300, 1e-300)), 0.0);
    }

    // Pins the exact German wording. The messages carry no full stop, whereas the reports
    // collected from the window end with one.
    void messages()
    {
        QCOMPARE(EInvalidOp().message(), QStringLiteral("Ungültige Gleitkommaoperation"));
        QCOMPARE(EZeroDivide().message(), QStringLiteral("Gleitkommadivision durch Null"));
        QCOMPARE(EOverflow().message(), QStringLiteral("Gleitkommaüberlauf"));
        QCOMPARE(EConvertError(QStringLiteral("1,2,3")).message(),
                 QStringLiteral("'1,2,3' ist kein gültiger Gleitkommawert"));
        // The text is substituted, never taken as a format.
        QCOMPARE(EConvertError(QStringLiteral("%s%n%1")).message(),
                 QStringLiteral("'%s%n%1' ist kein gültiger Gleitkommawert"));
    }

    // Constants are spelled at compile time, values from patterns at run
    // time; on x87 these are two different paths.
    void constantsAndPatterns_data()
    {
        QTest::addColumn<Extended>("constant");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<Extended>("value");
        const auto row = [](const char* name, Extended constant, const char* pattern, Extended value) {
            QTest::newRow(name) << constant << QString::fromLatin1(pattern) << value;
        };
        // With constexpr the value has to be formed by the compiler; a constructor that is unfit
        // for this breaks the build, not the test run.
        constexpr Extended kTwoPi = Extended::fromBits(0x4001, 0xC90FDAA22168C235);
        constexpr Extended kTen = Extended(10);
        constexpr Extended kMinusOne = Extended(-1);
        // 2^-1074 is denormal in binary64 but normal in extended, so the conversion has to
        // normalise it: exponent field 0x3FFF - 1074 = 0x3BCD.
        constexpr Extended kDoubleDenormal = Extended(std::numeric_limits<double>::denorm_min());
        constexpr Extended kMinusHalf = Extended(-0.5);
        // Only a floating-point zero can carry the sign; the integer 0 in the matching row gets it
        // by negation.
        constexpr Extended kNegativeZero = Extended(-0.0);
        // The magnitude 2^63 has no positive counterpart in int64, so a conversion that negated
        // within that type would overflow.
        constexpr Extended kInt64Min = Extended(std::numeric_limits<std::int64_t>::min());
        constexpr Extended kSmallest = Extended::fromBits(0x0000, 0x0000000000000001);
        constexpr Extended kLargestDenormal = Extended::fromBits(0x0000, 0x7FFFFFFFFFFFFFFF);
        constexpr Extended kLargest = Extended::fromBits(0xFFFE, 0xFFFFFFFFFFFFFFFF);
        constexpr Extended kMinusInfinity = Extended::fromBits(0xFFFF, 0x8000000000000000);
        row("2 pi", kTwoPi, "4001 C90FDAA22168C235", Extended::fromBits(0x4001, 0xC90FDAA22168C235));
        // 10 = 1.25 * 2^3: exponent field 0x3FFF + 3, significand A000... for 1.25.
        row("10", kTen, "4002 A000000000000000", Extended(10.0));
        row("-1", kMinusOne, "BFFF 8000000000000000", Extended(-1.0));
        row("binary64 denormal", kDoubleDenormal, "3BCD 8000000000000000",
            Extended::fromBits(0x3FFF - 1074, 0x8000000000000000));
        row("-0.5", kMinusHalf, "BFFE 8000000000000000", Extended(-1) / Extended(2));
        row("-0", kNegativeZero, "8000 0000000000000000", -Extended(0));
        row("int64 min", kInt64Min, "C03E 8000000000000000", Extended(-1) * Extended::fromBits(0x403E, 1ULL << 63));
        row("smallest denormal", kSmallest, "0000 0000000000000001", kSmallestDenormal);
        // The value comes from the smallest normal number less one smallest denormal, which is
        // exact because both ranges share the same spacing.
        row("largest denormal", kLargestDenormal, "0000 7FFFFFFFFFFFFFFF",
            Extended::fromBits(0x0001, 0x8000000000000000) - kSmallestDenormal);
        row("-largest", kLargest, "FFFE FFFFFFFFFFFFFFFF", -kMax);
        row("-infinity", kMinusInfinity, "FFFF 8000000000000000", -kInf);
    }

    void constantsAndPatterns()
    {
        QFETCH(Extended, constant);
        QFETCH(QString, pattern);
        QFETCH(Extended, value);
        // Each side is compared with the written pattern, not with the other, so an error common
        // to both paths still shows.
        QCOMPARE(Bits(constant), pattern);
        QCOMPARE(Bits(value), pattern);
    }

    void unitRules_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<Extended>("a");
        QTest::addColumn<Extended>("b");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, Rule rule, Extended a, Extended b, const QString& expected) {
            QTest::newRow(name) << rule << a << b << expected;
        };
        const Extended zero = 0.0;

        // Which NaN comes out: never depends on the order of the operands.
        row("QNaN + QNaN: larger significand", Rule::Add, kQuietNaN1, kQuietNaN2, "7FFF C000000000000002");
        // The operands of the row above in reverse order, with the same result.
        row("QNaN * QNaN, swapped", Rule::Mul, kQuietNaN2, kQuietNaN1, "7FFF C000000000000002");
        // The signalling NaN has the larger tag, yet the quiet one wins: being quiet counts before
        // the size of the significand.
        row("QNaN + SNaN: the quiet one", Rule::Add, kQuietNaN1, kSignallingNaN2, "7FFF C000000000000001");
        row("SNaN / QNaN: the quiet one", Rule::Div, kSignallingNaN2, kQuietNaN1, "7FFF C000000000000001");
        row("SNaN + SNaN: larger, quieted", Rule::Sub, kSignallingNaN1, kSignallingNaN2, "7FFF C000000000000002");
        // With nothing else to tell the operands apart, the sign decides.
        row("equal significands: positive", Rule::Add, -kQuietNaN2, kQuietNaN2, "7FFF C000000000000002");
        // Once quieted, the right operand would have the same significand, so the sign FFFF alone
        // shows that the left one was taken, and that subtraction leaves its sign alone.
        row("-QNaN - SNaN: the quiet one", Rule::Sub, -kQuietNaN1, kSignallingNaN1, "FFFF C000000000000001");
        row("SNaN * 1: quieted", Rule::Mul, kOne, kSignallingNaN1, "7FFF C000000000000001");
        // Invalid operations and operands give the real indefinite.
        row("inf - inf", Rule::Sub, kInf, kInf, kIndefinite);
        row("0 * inf", Rule::Mul, zero, -kInf, kIndefinite);
        row("0 / 0", Rule::Div, zero, zero, kIndefinite);
        row("inf / inf", Rule::Div, kInf, kInf, kIndefinite);
        row("unnormal + 1", Rule::Add, kUnnormal, kOne, kIndefinite);
        // An unsupported operand takes precedence over a NaN that would otherwise be passed on.
        row("pseudo-NaN + QNaN", Rule::Add, kPseudoNaN, kQuietNaN1, kIndefinite);
        row("SNaN * pseudo-infinity", Rule::Mul, kSignallingNaN1, kPseudoInfinity, kIndefinite);
        // A pseudo-denormal is read as the value it spells.
        row("pseudo-denormal * 1", Rule::Mul, kPseudoDenormal, kOne, "0001 8000000000000001");
        // Doubling raises the effective exponent 1 to 2 and leaves the significand as it was.
        row("pseudo-denormal + itself", Rule::Add, kPseudoDenormal, kPseudoDenormal, "0002 8000000000000001");
        // Denormal results are rounded once, ties to even.
        row("smallest denormal / 2", Rule::Div, kSmallestDenormal, Extended(2), "0000 0000000000000000");
        // 1.5 units lie midway between 1 and 2, and 2 is even. The row above ties between 0 and 1
        // and gives 0.
        row("3 smallest denormals / 2", Rule::Mul, Extended::fromBits(0x0000, 3), Extended(0.5),
            "0000 0000000000000002");
        row("-smallest normal / 2", Rule::Div, -Extended::fromBits(0x0001, 0x8000000000000000), Extended(2),
            "8000 4000000000000000");
        // Overflow: half a unit above the largest value rounds away (its
        // significand is odd), a quarter does not.
        row("largest + half a unit", Rule::Add, kMax, Extended::fromBits(0x7FBE, 0x8000000000000000),
            "7FFF 8000000000000000");
        // One unit of kMax is 2^16320; exponent field 0x7FBD stands for 2^16318, a quarter of it,
        // and 0x7FBE for the half.
        row("largest + a quarter unit", Rule::Add, kMax, Extended::fromBits(0x7FBD, 0x8000000000000000),
            "7FFE FFFFFFFFFFFFFFFF");
        row("1 - 1: +0", Rule::Sub, kOne, kOne, "0000 0000000000000000");
        row("-0 + -0", Rule::Add, -zero, -zero, "8000 0000000000000000");

        // Stores into binary64: once rounded, NaN payloads kept.
        row("store 2^-1075: tie to 0", Rule::ToDouble, Extended::fromBits(0x3FFF - 1075, 1ULL << 63), zero,
            "double 0000000000000000");
        // The extra bit lifts the value just over the tie. Rounding to 53 bits first and to the
        // denormal grid afterwards would lose it and give 0.
        row("store 2^-1075 and a bit: up", Rule::ToDouble, Extended::fromBits(0x3FFF - 1075, (1ULL << 63) | 1), zero,
            "double 0000000000000001");
        row("store -denormal: -0", Rule::ToDouble, -kSmallestDenormal, zero, "double 8000000000000000");
        row("store the halfway point above DBL_MAX", Rule::ToDouble, Extended::fromBits(0x43FE, 0xFFFFFFFFFFFFFC00),
            zero, "double 7FF0000000000000");
        // The low 11 bits are cut off, not rounded: FFFFF becomes 1FF, where rounding would give
        // 200.
        row("store QNaN: payload cut", Rule::ToDouble, Extended::fromBits(0x7FFF, 0xC0000000000FFFFF), zero,
            "double 7FF80000000001FF");
        // The tag 1 sits in the bits that are cut, so only the sign and the quiet bit remain.
        row("store SNaN: quieted", Rule::ToDouble, -kSignallingNaN1, zero, "double FFF8000000000000");
        row("store unnormal: indefinite", Rule::ToDouble, kUnnormal, zero, "double FFF8000000000000");
        row("store pseudo-NaN: indefinite", Rule::ToDouble, kPseudoNaN, zero, "double FFF8000000000000");
        // Widening shifts the payload left by 11 bits, 123 to 91800, and sets the quiet bit;
        // multiplying by 1 then changes nothing.
        row("load SNaN: quieted", Rule::Mul, Extended(std::bit_cast<double>(quint64(0xFFF0000000000123))), kOne,
            "FFFF C000000000091800");

        // A tie goes to the even integer: 2.5 to 2, and 3.5 below to 4.
        row("round 2.5", Rule::RoundToInteger, Extended(2.5), zero, "4000 8000000000000000");
        row("round 3.5", Rule::RoundToInteger, Extended(3.5), zero, "4001 8000000000000000");
        row("round -0.5", Rule::RoundToInteger, Extended(-0.5), zero, "8000 0000000000000000");
        // The lowest significand bit weighs 2^(70-63) = 2^7, so the value is an integer already
        // and must come back unchanged.
        row("round 2^70 + 2^7", Rule::RoundToInteger, Extended::fromBits(0x3FFF + 70, (1ULL << 63) | 1), zero,
            "4045 8000000000000001");
        row("round pseudo-denormal", Rule::RoundToInteger, kPseudoDenormal, zero, "0000 0000000000000000");
        row("round SNaN", Rule::RoundToInteger, kSignallingNaN1, zero, "7FFF C000000000000001");
        row("round unnormal", Rule::RoundToInteger, kUnnormal, zero, kIndefinite);

        row("exponent of 1", Rule::BinaryExponent, kOne, zero, "0");
        row("exponent of -largest", Rule::BinaryExponent, -kMax, zero, "16383");
        // The exponent belongs to the leading set bit, not to the exponent field, which is 0 here
        // and in the next row.
        row("exponent of smallest denormal", Rule::BinaryExponent, kSmallestDenormal, zero, "-16445");
        row("exponent of pseudo-denormal", Rule::BinaryExponent, kPseudoDenormal, zero, "-16382");
        // INT_MIN marks values that have no exponent, zero and infinity alike.
        row("exponent of 0", Rule::BinaryExponent, zero, zero, QString::number(INT_MIN));
        row("exponent of infinity", Rule::BinaryExponent, kInf, zero, QString::number(INT_MIN));

        row("-0 == 0", Rule::Equal, -zero, zero, "true");
        row("pseudo-denormal == its value", Rule::Equal, kPseudoDenormal,
            Extended::fromBits(0x0001, 0x8000000000000001), "true");
        // Unsupported encodings compare like NaNs: unequal even to themselves.
        row("unnormal == itself", Rule::Equal, kUnnormal, kUnnormal, "false");
        row("NaN < 1", Rule::Less, kQuietNaN1, kOne, "false");
        // Both have exponent field 0, so the significands must decide the order.
        row("denormal < pseudo-denormal", Rule::Less, Extended::fromBits(0x0000, 0x7FFFFFFFFFFFFFFF), kPseudoDenormal,
            "true");

        // An unsupported encoding is classed as a NaN, and its sign can still be read.
        row("class of pseudo-NaN", Rule::Classify, -kPseudoNaN, zero, "nan true inf false finite false negative true");
        row("class of pseudo-infinity", Rule::Classify, kPseudoInfinity, zero,
            "nan true inf false finite false negative false");
        row("class of pseudo-denormal", Rule::Classify, kPseudoDenormal, zero,
            "nan false inf false finite true negative false");
        row("class of -infinity", Rule::Classify, -kInf, zero, "nan false inf true finite false negative true");
    }

    // Compares texts because a NaN result would not equal even itself as a number.
    void unitRules()
    {
        QFETCH(Rule, rule);
        QFETCH(Extended, a);
        QFETCH(Extended, b);
        QFETCH(QString, expected);
        QCOMPARE(Apply(rule, a, b), expected);
    }

#if defined(QUELMAR_EXTENDED_X87)
    // Starts from a control word other than the program's own and expects the path that throws to
    // leave kControlWord in force.
    void faultResetsTheUnit()
    {
        // A changed precision would show in the last bits of every result.
        x87::LoadControlWord(0x027F);
        QCOMPARE(Run(Op::Div, kOne, 0.0), Outcome::ZeroDivide);
        QCOMPARE(x87::CurrentControlWord(), x87::kControlWord);
    }

    void quietScopeRestoresCallersWord()
    {
        x87::LoadControlWord(0x027F);
        {
            // Loads the program's word while it lives; its destructor puts back whatever the
            // caller had.
            QuietFloatingPointScope scope;
            QCOMPARE(x87::CurrentControlWord(), x87::kControlWord);
        }
        // The cast gives both sides of the comparison the same type.
        QCOMPARE(x87::CurrentControlWord(), std::uint16_t(0x027F));
    }
#endif

#if defined(QUELMAR_EXTENDED_PORTABLE)
    // Another user of MPFR may leave any exponent range and default
    // precision behind; every operation sets up its own.
    void mpfrStateLeftByOthers()
    {
        // With this range MPFR itself would neither underflow nor overflow where the extended
        // format does, and rounding up would turn half the smallest denormal into a whole one
        // instead of 0.
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
        mpfr_set_default_prec(200);
        mpfr_set_default_rounding_mode(MPFR_RNDU);
        QCOMPARE(Bits(kSmallestDenormal / Extended(2)), QStringLiteral("0000 0000000000000000"));
        QCOMPARE(Bits(Extended(1) / Extended(3)), QStringLiteral("3FFD AAAAAAAAAAAAAAAB"));
        QCOMPARE(Bits(kMax + kMax), QStringLiteral("7FFF 8000000000000000"));
        // Widened once more, since the operations above may have set a range of their own; the
        // store into binary64 needs its own limits as well.
        mpfr_set_emin(mpfr_get_emin_min());
        QCOMPARE(DoubleBits(Extended::fromBits(0x3FFF - 1075, 1ULL << 63).toDoubleUnchecked()),
                 QStringLiteral("double 0000000000000000"));
        // 53 bits and rounding to nearest are MPFR's initial defaults.
        mpfr_set_default_prec(53);
        mpfr_set_default_rounding_mode(MPFR_RNDN);
    }
#endif
};

// No application object is needed, as nothing here uses an event loop. The moc output is included
// below because the Q_OBJECT class lives in a source file.
QTEST_APPLESS_MAIN(TestExtended)
#include "test_extended.moc"
