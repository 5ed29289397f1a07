// The coil evaluation and the range scaling, bit for bit, as the Calculate
// command runs them and step by step.
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "calc/coil_evaluation.h"
#include "calc/range_scaling.h"
#include "platform/decimal_mark.h"
#include "platform/event_pump.h"
#include "platform/extended.h"
#include "platform/failures.h"

using namespace quelmar;

namespace {

// NaN marks a column that a row leaves open; evaluation() finds it with isnan, since NaN compares
// unequal even to itself.
constexpr double kNotStated = std::numeric_limits<double>::quiet_NaN();
constexpr double kUntouched = -12345.5;  // a value no step writes
// The extended value nearest to 10^4000: beyond binary64, far inside extended.
constexpr Extended k1E4000 = Extended::fromBits(0x73E6, 0xD1BA8323FE558C61);

// Compares binary64 bit patterns, so that a last-bit difference shows.
#define COMPARE_BITS(actual, expected)                                                                                 \
    QCOMPARE(QString::number(std::bit_cast<quint64>(double(actual)), 16),                                              \
             QString::number(std::bit_cast<quint64>(double(expected)), 16))

// Counts the dispatches of the capacitance scaling.
struct PumpCounter {
    int count = 0;
    PumpCounter()
    {
        // The lambda holds this object's address, so the pump must be taken out before the counter
        // goes away, which the destructor does.
        SetEventPump([this] { ++count; });
    }
    // Sets an empty pump, not the one that was there before, so a nested counter would leave the
    // outer one uninstalled.
    ~PumpCounter() { SetEventPump({}); }
};

// The inputs of a Calculate: three texts and the checked button of each
// unit group (0, 1, 2: Hz, kHz, MHz or pF, nF, uF).
struct Inputs {
    QString f1;
    int unit1;
    QString f2;
    int unit2;
    QString cx;
    int capUnit;
};

// Runs the Calculate command; afterwards CalcState holds what it reached.
PlainForm RunCalculate(const Inputs& in)
{
    // The form is returned for its unit texts. When Calculate throws, the form is lost and only
    // the global CalcState can still be read.
    PlainForm form(in.f1, in.unit1, in.f2, in.unit2, in.cx, in.capUnit);
    Calculate(form);
    return form;
}

// As above, for a run that is expected to fail part-way.
void CalculateUpToFailure(const Inputs& in)
{
    // Swallowing the failure lets a test read the values stored before it. The "swapped" row, for
    // example, fails in the scaling, long after SelfCap is known.
    try {
        RunCalculate(in);
    } catch (const Exception&) {
    }
}

// These are button indexes, not factors: kHz is 0, the Hz button, and kkHz is 1, the kHz button.
constexpr int kHz = 0, kkHz = 1, kpF = 0, knF = 1, kuF = 2;

// The names and types must match the QFETCH lines in FetchInputs. A row's values go in by
// position, so these six come before the columns of expected results.
void AddInputColumns()
{
    QTest::addColumn<QString>("f1");
    QTest::addColumn<int>("unit1");
    QTest::addColumn<QString>("f2");
    QTest::addColumn<int>("unit2");
    QTest::addColumn<QString>("cx");
    QTest::addColumn<int>("capUnit");
}

// Reads the current data row, so it works only inside a test function whose _data function called
// AddInputColumns.
Inputs FetchInputs()
{
    QFETCH(QString, f1);
    QFETCH(int, unit1);
    QFETCH(QString, f2);
    QFETCH(int, unit2);
    QFETCH(QString, cx);
    QFETCH(int, capUnit);
    return {f1, unit1, f2, unit2, cx, capUnit};
}

const Inputs kDefaults{QStringLiteral("984,3"), kkHz, QStringLiteral("919,1"), kkHz, QStringLiteral("3,3"), kpF};
// With the lower frequency first, the difference of the squares is negative, and so are the ratio
// and the self-capacitance.
const Inputs kSwapped{QStringLiteral("919,1"), kkHz, QStringLiteral("984,3"), kkHz, QStringLiteral("3,3"), kpF};
const Inputs kSameFrequency{QStringLiteral("984,3"), kkHz, QStringLiteral("984,3"), kkHz, QStringLiteral("3,3"), kpF};
// Both the dividend and the difference are zero here: 0/0 is an invalid operation, while equal
// nonzero frequencies give a division by zero.
const Inputs kZeroFrequencies{QStringLiteral("0"), kkHz, QStringLiteral("0"), kkHz, QStringLiteral("3,3"), kpF};

}  // namespace

// The tests share the global CalcState: some run the whole command and read what it left there,
// others write a start value into it and call a single step.
class TestCoilEvaluation : public QObject {
    Q_OBJECT

private slots:
    // The input texts are written with a comma, as in "984,3", so the mark is set before any of
    // them is parsed.
    void initTestCase() { SetDecimalMark(u','); }

    // Qt Test calls this before each test function and again for each data row, so values left by
    // a run that failed part-way do not reach the next one.
    void init()
    {
        CalcState = CalcStateRecord{};
        ResetFloatingPointUnit();
    }

    // Compares the raw pattern because a binary64 comparison would drop the last 11 bits of the
    // significand. Exponent 0x4001 is 2 above the bias 0x3FFF: 1.5707963 * 4 = 6.2831853.
    void twoPiConstant()
    {
        QCOMPARE(kTwoPi.signExponent(), std::uint16_t(0x4001));
        QCOMPARE(kTwoPi.significand(), 0xC90FDAA22168C235ULL);
    }

    void workedExample()
    {
        RunCalculate(kDefaults);
        COMPARE_BITS(CalcState.Omega1Sq, 38248526326735.91);
        COMPARE_BITS(CalcState.Omega2Sq, 33349188378293.574);
        COMPARE_BITS(CalcState.OmegaSqDiff, 4899337948442.332);
        // The ratio is Omega2Sq / OmegaSqDiff: 33.349e12 / 4.8993e12 = 6.8069. Multiplied by the
        // 3.3 pF of Cx it gives the SelfCap of 22.46 pF.
        COMPARE_BITS(CalcState.CapRatio, 6.806876506426022);
        COMPARE_BITS(CalcState.SelfCap, 2.246269247120587e-11);
        COMPARE_BITS(StoreToDouble(Div(CalcState.SelfCap, kPicofarad)), 22.462692471205873);
        // The reciprocal of Omega1Sq times SelfCap in pF: 1 / (3.8249e13 * 22.4627) = 1.1639e-15.
        // Because of the pF this is in units of 1e12 H, so it stands for 1.1639 mH.
        COMPARE_BITS(CalcState.IndQuantity, 1.1639209402180759e-15);
    }

    void evaluation_data()
    {
        // clang-format off
        AddInputColumns();
        QTest::addColumn<double>("capRatio");
        QTest::addColumn<double>("selfCap");
        QTest::addColumn<double>("indQuantity");
        QTest::newRow("defaults") << "984,3" << kkHz << "919,1" << kkHz << "3,3" << kpF
                                  << 6.806876506426022 << 2.246269247120587e-11 << 1.1639209402180759e-15;
        QTest::newRow("Cx in nF") << "984,3" << kkHz << "919,1" << kkHz << "3,3" << knF
                                  << kNotStated << 2.2462692471205873e-08 << 1.163920940218076e-18;
        // A Cx a thousand times larger makes SelfCap a thousand times larger and IndQuantity a
        // thousand times smaller; the digits stay, apart from the last ones.
        QTest::newRow("Cx in uF") << "984,3" << kkHz << "919,1" << kkHz << "3,3" << kuF
                                  << kNotStated << 2.246269247120587e-05 << 1.163920940218076e-21;
        // Easy to check by hand: 1 / (4 - 1) = 1/3 of 1 pF.
        QTest::newRow("2k 1k 1p") << "2" << kkHz << "1" << kkHz << "1" << kpF
                                  << 0.3333333333333333 << 3.333333333333333e-13 << 1.8997721932938333e-08;
        QTest::newRow("Cx 0,001 pF") << "984,3" << kkHz << "919,1" << kkHz << "0,001" << kpF
                                     << kNotStated << 6.806876506426022e-15 << kNotStated;
        QTest::newRow("Cx 0,0001 pF") << "984,3" << kkHz << "919,1" << kkHz << "0,0001" << kpF
                                      << kNotStated << 6.806876506426022e-16 << kNotStated;
        // Close frequencies make the ratio large: 1 / (1.0002^2 - 1) = 2499.75, and times 999 uF
        // that is 2.497 F.
        QTest::newRow("1,0002k 1k 999u") << "1,0002" << kkHz << "1" << kkHz << "999" << kuF
                                         << kNotStated << 2.497250274973043 << kNotStated;
        QTest::newRow("0,001 0,0005 Hz") << "0,001" << kHz << "0,0005" << kHz << "1" << kpF
                                         << kNotStated << 3.3333333333333334e-13 << 75990.88773175332;
        QTest::newRow("swapped") << "919,1" << kkHz << "984,3" << kkHz << "3,3" << kpF
                                 << -7.806876506426022 << -2.5762692471205872e-11 << kNotStated;
        // The ratio and SelfCap are zero, a value that ScaleCapacitance refuses, so the run ends
        // in a failure and the inductance is left open.
        QTest::newRow("f2 zero") << "984,3" << kkHz << "0" << kkHz << "3,3" << kpF
                                 << 0.0 << 0.0 << kNotStated;
        // clang-format on
    }

    void evaluation()
    {
        const Inputs in = FetchInputs();
        QFETCH(double, capRatio);
        QFETCH(double, selfCap);
        QFETCH(double, indQuantity);
        CalculateUpToFailure(in);
        if (!std::isnan(capRatio))
            COMPARE_BITS(CalcState.CapRatio, capRatio);
        // Compared without a NaN test, so a new row must state its selfCap.
        COMPARE_BITS(CalcState.SelfCap, selfCap);
        if (!std::isnan(indQuantity))
            COMPARE_BITS(CalcState.IndQuantity, indQuantity);
    }

    void scaling_data()
    {
        // clang-format off
        AddInputColumns();
        QTest::addColumn<double>("capScaled");
        QTest::addColumn<int>("capSteps");
        QTest::addColumn<QString>("capText");
        QTest::addColumn<double>("indScaled");
        QTest::addColumn<int>("indSteps");
        QTest::addColumn<QString>("indText");
        QTest::newRow("defaults") << "984,3" << kkHz << "919,1" << kkHz << "3,3" << kpF
                                  << 22.462692471205873 << 4 << "pF" << 1.163920940218076 << 5 << "mH";
        // The scaled value ends in 023 where SelfCap ended in 022: the value is multiplied by 1000
        // five times, and the stored products round.
        QTest::newRow("Cx 0,001 pF") << "984,3" << kkHz << "919,1" << kkHz << "0,001" << kpF
                                     << 6.806876506426023 << 5 << "fF" << 3.84093910271965 << 4 << "H";
        // Five steps reach only 0.68, below 1, so a sixth is made; it lands beyond fF, where the
        // ladder has no unit text.
        QTest::newRow("Cx 0,0001 pF") << "984,3" << kkHz << "919,1" << kkHz << "0,0001" << kpF
                                      << 680.6876506426021 << 6 << "" << 38.40939102719651 << 4 << "H";
        // SelfCap is already 2.497 F, yet one step is made: the multiplication comes before the
        // size test, so 2497.25 mF is shown.
        QTest::newRow("1,0002k 1k 999u") << "1,0002" << kkHz << "1" << kkHz << "999" << kuF
                                         << 2497.2502749730434 << 1 << "mF" << 10.139218757847035 << 7 << "nH";
        QTest::newRow("0,001 0,0005 Hz") << "0,001" << kHz << "0,0005" << kHz << "1" << kpF
                                         << 333.3333333333333 << 5 << "fF" << 75990887.73175332 << 1 << "";
        // clang-format on
    }

    void scaling()
    {
        const Inputs in = FetchInputs();
        QFETCH(double, capScaled);
        QFETCH(int, capSteps);
        QFETCH(QString, capText);
        QFETCH(double, indScaled);
        QFETCH(int, indSteps);
        QFETCH(QString, indText);
        PumpCounter pump;
        const PlainForm shown = RunCalculate(in);
        COMPARE_BITS(CalcState.CapScaled, capScaled);
        QCOMPARE(CalcState.CapSteps, capSteps);
        QCOMPARE(shown.capUnit, capText);
        // The inductance was scaled in the same run, yet the count equals the capacitance steps
        // alone: scaling the inductance must not dispatch events.
        QCOMPARE(pump.count, capSteps);
        COMPARE_BITS(CalcState.IndScaled, indScaled);
        QCOMPARE(CalcState.IndSteps, indSteps);
        QCOMPARE(shown.indUnit, indText);
    }

    // The test is made on the stored value: powers of ten end on their own slot.
    void scalingBoundaries_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("capText");
        QTest::newRow("1e-3") << 1e-3 << 1 << "mF";
        QTest::newRow("1e-6") << 1e-6 << 2 << "uF";
        QTest::newRow("1e-9") << 1e-9 << 3 << "nF";
        QTest::newRow("1e-12") << 1e-12 << 4 << "pF";
        QTest::newRow("1e-15") << 1e-15 << 5 << "fF";
    }

    void scalingBoundaries()
    {
        QFETCH(double, start);
        QFETCH(int, steps);
        QFETCH(QString, capText);
        // Written straight into the record, so that the scaling is tested without the rounding of
        // the evaluation before it.
        CalcState.SelfCap = start;
        QCOMPARE(ScaleCapacitance(), capText);
        QCOMPARE(CalcState.CapSteps, steps);
        // Rounding may leave the product one place above 1. A result just below 1 would cost
        // another step and come out near 1000 with the next unit.
        QVERIFY2(CalcState.CapScaled == 1.0 || CalcState.CapScaled == std::nextafter(1.0, 2.0),
                 qPrintable(QString::number(CalcState.CapScaled, 'g', 17)));
    }

    void stepsBeyondTheLadder_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("steps");
        QTest::newRow("15 steps") << 1e-45 << 15;
        // Sixteen steps give 0.01, the seventeenth gives 10.
        QTest::newRow("17 steps") << 1e-50 << 17;
        // About 4.94e-324, so 108 steps, a factor of 1e324, bring it to 4.94.
        QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min() << 108;
    }

    void stepsBeyondTheLadder()
    {
        QFETCH(double, start);
        QFETCH(int, steps);
        CalcState.SelfCap = start;
        // The same start in both fields: the two loops must take equally many steps, although
        // their unit ladders differ.
        CalcState.IndQuantity = start;
        QCOMPARE(ScaleCapacitance(), QString());
        QCOMPARE(CalcState.CapSteps, steps);
        QCOMPARE(ScaleInductance(), QString());
        QCOMPARE(CalcState.IndSteps, steps);
        QVERIFY(CalcState.IndScaled >= 1.0 && CalcState.IndScaled < 1000.0);
    }

    void largeInductanceHasNoUnit()
    {
        // The product is about 1, so the single step is the one made before the size is tested.
        CalcState.IndQuantity = 1e9 * 1e-12 * 1e3;  // 1e12 H: one step onto the empty slot 1
        QCOMPARE(ScaleInductance(), QString());
        QCOMPARE(CalcState.IndSteps, 1);
    }

    void equalFrequenciesDivideByZero()
    {
        // Marker values show whether the failing division stored anything. The difference is
        // stored before it and so reads 0.
        CalcState.CapRatio = kUntouched;
        CalcState.SelfCap = kUntouched;
        QVERIFY_THROWS_EXCEPTION(EZeroDivide, RunCalculate(kSameFrequency));
        QCOMPARE(CalcState.OmegaSqDiff, 0.0);
        QCOMPARE(CalcState.CapRatio, kUntouched);
        QCOMPARE(CalcState.SelfCap, kUntouched);
        // 0,5 kHz against 500 Hz gives the same squared angular frequency.
        QVERIFY_THROWS_EXCEPTION(EZeroDivide, RunCalculate({"0,5", kkHz, "500", kHz, "3,3", kpF}));
    }

    void zeroFrequenciesAreInvalid() { QVERIFY_THROWS_EXCEPTION(EInvalidOp, RunCalculate(kZeroFrequencies)); }

    void negativeSelfCapOverflowsAfter106Steps()
    {
        PumpCounter pump;
        QVERIFY_THROWS_EXCEPTION(EOverflow, RunCalculate(kSwapped));
        // A negative value never reaches 1, so only the overflow ends the loop. The 107th
        // multiplication throws before its dispatch, which keeps the count at 106.
        QCOMPARE(pump.count, 106);
        QCOMPARE(CalcState.CapSteps, 106);
        // The 106th product stays; the 107th would leave the binary64 range.
        QVERIFY(std::isfinite(CalcState.CapScaled));
        // -2.576e-11 * 1e318 is about -2.58e307, and another factor of 1000 would pass the
        // binary64 limit of about 1.8e308.
        QVERIFY(CalcState.CapScaled < -std::numeric_limits<double>::max() / 1000);
        QCOMPARE(CalcState.CapUnitNames[4], QStringLiteral("pF"));  // ladder assigned before the loop
    }

    void zeroSelfCapFailsWithoutAStep_data()
    {
        QTest::addColumn<double>("start");
        QTest::newRow("+0") << 0.0;
        QTest::newRow("-0") << -0.0;
    }

    void zeroSelfCapFailsWithoutAStep()
    {
        QFETCH(double, start);
        CalcState.SelfCap = start;
        // A stale count: it must read 0 afterwards, which shows that the counter is reset before
        // the zero is refused.
        CalcState.CapSteps = 7;
        PumpCounter pump;
        // Caught by hand because the message is checked as well as the type.
        try {
            ScaleCapacitance();
            QFAIL("no failure");
        } catch (const EInvalidOp& failure) {
            QCOMPARE(failure.message(), ZeroSelfCapMessage());
        }
        QCOMPARE(pump.count, 0);
        QCOMPARE(CalcState.CapSteps, 0);

        CalcState.IndQuantity = start;
        QVERIFY_THROWS_EXCEPTION(EInvalidOp, ScaleInductance());
        QCOMPARE(CalcState.IndSteps, 0);
    }

    void indQuantityStoreOverflows()
    {
        CalcState.SelfCap = 1e-300;  // 1e-288 pF
        CalcState.Omega1Sq = 1e-30;  // q = 1e-318, so 1/q is beyond binary64
        CalcState.IndQuantity = kUntouched;
        // 1/q is about 1e318, which extended can hold, so the failure comes from the store to
        // binary64 and must leave the field unwritten.
        QVERIFY_THROWS_EXCEPTION(EOverflow, EvaluateIndQuantity());
        QCOMPARE(CalcState.IndQuantity, kUntouched);
    }

    // The square of 1e4000 is beyond extended's limit of about 1e4932. The square of 2 pi * 1e200
    // is about 4e401, which fits extended but not binary64.
    void squaredOmegaOverflowsExtended()
    {
        QVERIFY_THROWS_EXCEPTION(EOverflow, SquaredOmega(k1E4000, kHertz));
        // Finite in extended, beyond binary64 when stored.
        QVERIFY_THROWS_EXCEPTION(EOverflow, SquaredOmega(1e200, kHertz));
    }

    void faultLeavesNoTrace()
    {
        RunCalculate(kDefaults);
        const CalcStateRecord fresh = CalcState;
        // The unary plus turns each lambda into a plain function pointer, giving the list one
        // element type.
        const auto faults = {
            +[] { RunCalculate(kSameFrequency); },
            +[] { RunCalculate(kZeroFrequencies); },
            +[] { SquaredOmega(k1E4000, kHertz); },
            +[] { RunCalculate(kSwapped); },
        };
        for (auto fault : faults) {
            QVERIFY_THROWS_EXCEPTION(Exception, fault());
#if defined(QUELMAR_EXTENDED_X87)
            // The control word must be back at its set value after the exception, or later
            // arithmetic could round or trap differently.
            QCOMPARE(x87::CurrentControlWord(), x87::kControlWord);
#endif
            // CalcState is not reset between the fault and this run, so the run itself must
            // overwrite whatever the fault left there.
            RunCalculate(kDefaults);
            COMPARE_BITS(CalcState.SelfCap, fresh.SelfCap);
            COMPARE_BITS(CalcState.IndQuantity, fresh.IndQuantity);
            COMPARE_BITS(CalcState.CapScaled, fresh.CapScaled);
            COMPARE_BITS(CalcState.IndScaled, fresh.IndScaled);
        }
    }
};

// Creates no application object; the tests use PlainForm instead of a window and need none.
QTEST_APPLESS_MAIN(TestCoilEvaluation)
#include "test_coil_evaluation.moc"
