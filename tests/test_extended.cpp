// Checked extended arithmetic: where the program's failures arise, and what
// passes silently.
#include <QTest>

#include <limits>

#include "platform/extended.h"
#include "platform/failures.h"

using namespace quelmar;

namespace {

enum class Op { Add, Sub, Mul, Div, MulThenStore, Store };
enum class Outcome { None, InvalidOp, ZeroDivide, Overflow };

Outcome Run(Op op, long double a, long double b)
{
    try {
        switch (op) {
        case Op::Add: Add(a, b); break;
        case Op::Sub: Sub(a, b); break;
        case Op::Mul: Mul(a, b); break;
        case Op::Div: Div(a, b); break;
        case Op::MulThenStore: StoreToDouble(Mul(a, b)); break;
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

void SetControlWord(std::uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

}  // namespace

Q_DECLARE_METATYPE(long double)
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Outcome)

class TestExtended : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetFloatingPointUnit(); }

    void faults_data()
    {
        constexpr long double inf = std::numeric_limits<long double>::infinity();
        constexpr long double maxExt = std::numeric_limits<long double>::max();
        QTest::addColumn<Op>("op");
        QTest::addColumn<long double>("a");
        QTest::addColumn<long double>("b");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("0/0") << Op::Div << 0.0L << 0.0L << Outcome::InvalidOp;
        QTest::newRow("-0/0") << Op::Div << -0.0L << 0.0L << Outcome::InvalidOp;
        QTest::newRow("1/0") << Op::Div << 1.0L << 0.0L << Outcome::ZeroDivide;
        QTest::newRow("-5/-0") << Op::Div << -5.0L << -0.0L << Outcome::ZeroDivide;
        QTest::newRow("inf/0 passes") << Op::Div << inf << 0.0L << Outcome::None;
        QTest::newRow("inf/inf") << Op::Div << inf << inf << Outcome::InvalidOp;
        QTest::newRow("inf-inf") << Op::Sub << inf << inf << Outcome::InvalidOp;
        QTest::newRow("inf+-inf") << Op::Add << inf << -inf << Outcome::InvalidOp;
        QTest::newRow("0*inf") << Op::Mul << 0.0L << inf << Outcome::InvalidOp;
        QTest::newRow("extended overflow") << Op::Mul << maxExt << 2.0L << Outcome::Overflow;
        QTest::newRow("extended sum overflow") << Op::Add << maxExt << maxExt << Outcome::Overflow;
        QTest::newRow("quotient overflow") << Op::Div << maxExt << 0.5L << Outcome::Overflow;
        QTest::newRow("1e300*1e300 stored") << Op::MulThenStore << 1e300L << 1e300L << Outcome::Overflow;
        QTest::newRow("1e300*1e300 in extended") << Op::Mul << 1e300L << 1e300L << Outcome::None;
        QTest::newRow("1e-300*1e-300 stored") << Op::MulThenStore << 1e-300L << 1e-300L << Outcome::None;
        QTest::newRow("extended underflow") << Op::Mul << 1e-4000L << 1e-4000L << Outcome::None;
        QTest::newRow("store DBL_MAX") << Op::Store << static_cast<long double>(DBL_MAX) << 0.0L << Outcome::None;
        // Rounds down to DBL_MAX: below the binary64 halfway point.
        QTest::newRow("store just above DBL_MAX") << Op::Store << std::nextafter(static_cast<long double>(DBL_MAX), inf)
                                                  << 0.0L << Outcome::None;
        QTest::newRow("store 2^1024") << Op::Store << std::ldexp(1.0L, 1024) << 0.0L << Outcome::Overflow;
        QTest::newRow("store infinity passes") << Op::Store << inf << 0.0L << Outcome::None;
    }

    void faults()
    {
        QFETCH(Op, op);
        QFETCH(long double, a);
        QFETCH(long double, b);
        QFETCH(Outcome, outcome);
        QCOMPARE(Run(op, a, b), outcome);
    }

    void extendedProductDividedBeforeStore()
    {
        const Extended product = Mul(1e300L, 1e300L);
        QCOMPARE(StoreToDouble(Div(product, 1e300L)), 1e300);
        QCOMPARE(StoreToDouble(Mul(1e-300L, 1e-300L)), 0.0);
    }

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

    void bitPatterns()
    {
        const Extended x = Extended::fromBits(0x4008, 0xF613333333333333ULL);
        QCOMPARE(x.signExponent(), std::uint16_t(0x4008));
        QCOMPARE(x.significand(), 0xF613333333333333ULL);
        QCOMPARE(x.value(), 984.3L);
        QCOMPARE(Extended(-0.0L).signExponent(), std::uint16_t(0x8000));
    }

    void faultResetsTheUnit()
    {
        // A changed precision would show in the last bits of every result.
        SetControlWord(0x027F);
        QCOMPARE(Run(Op::Div, 1.0L, 0.0L), Outcome::ZeroDivide);
        QCOMPARE(CurrentControlWord(), kControlWord);
    }

    void quietScopeRestoresCallersWord()
    {
        SetControlWord(0x027F);
        {
            QuietFloatingPointScope scope;
            QCOMPARE(CurrentControlWord(), kControlWord);
        }
        QCOMPARE(CurrentControlWord(), std::uint16_t(0x027F));
        ResetFloatingPointUnit();
    }
};

QTEST_APPLESS_MAIN(TestExtended)
#include "test_extended.moc"
