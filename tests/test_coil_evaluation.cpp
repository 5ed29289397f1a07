// The coil evaluation and the range scaling, bit for bit.
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

#include "calc/calc_state.h"
#include "calc/coil_evaluation.h"
#include "calc/range_scaling.h"
#include "platform/event_pump.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/extended_testing.h"

using namespace quelmar;

namespace {

// Inputs as read: the extended values nearest to their texts.
constexpr Extended k984_3 = Extended::fromBits(0x4008, 0xF613333333333333);
constexpr Extended k919_1 = Extended::fromBits(0x4008, 0xE5C6666666666666);
constexpr Extended k3_3 = Extended::fromBits(0x4000, 0xD333333333333333);
constexpr Extended k0_001 = Extended::fromBits(0x3FF5, 0x83126E978D4FDF3B);
constexpr Extended k0_0001 = Extended::fromBits(0x3FF1, 0xD1B71758E219652C);
constexpr Extended k1_0002 = Extended::fromBits(0x3FFF, 0x80068DB8BAC710CB);
constexpr Extended k0_0005 = Extended::fromBits(0x3FF4, 0x83126E978D4FDF3B);
constexpr Extended k1E4000 = Extended::fromBits(0x73E6, 0xD1BA8323FE558C61);

constexpr double kNotStated = std::numeric_limits<double>::quiet_NaN();
constexpr double kUntouched = -12345.5;  // a value no step writes

// Compares binary64 bit patterns, so that a last-bit difference shows.
#define COMPARE_BITS(actual, expected)                                                             \
    QCOMPARE(QString::number(std::bit_cast<quint64>(double(actual)), 16),                        \
             QString::number(std::bit_cast<quint64>(double(expected)), 16))

// Counts the dispatches of the capacitance scaling.
struct PumpCounter {
    int count = 0;
    PumpCounter() { SetEventPump([this] { ++count; }); }
    ~PumpCounter() { SetEventPump({}); }
};

// The evaluation as the Calculate command runs it, up to the self-capacitance.
void EvaluateUpToSelfCap(Extended f1, double unit1, Extended f2, double unit2, Extended cx, double capUnit)
{
    CalcState.Freq1Factor = unit1;
    CalcState.Freq2Factor = unit2;
    CalcState.CapFactor = capUnit;
    CalcState.Omega1Sq = SquaredOmega(f1, CalcState.Freq1Factor);
    CalcState.Omega2Sq = SquaredOmega(f2, CalcState.Freq2Factor);
    EvaluateCapRatio();
    EvaluateSelfCap(cx);
}

struct Results {
    double selfCap, indQuantity, capScaled, indScaled;
    int capSteps, indSteps;
    QString capUnit, indUnit;
};

Results EvaluateAndScale(Extended f1, double unit1, Extended f2, double unit2, Extended cx, double capUnit)
{
    EvaluateUpToSelfCap(f1, unit1, f2, unit2, cx, capUnit);
    const QString capText = ScaleCapacitance();
    EvaluateIndQuantity();
    const QString indText = ScaleInductance();
    return {CalcState.SelfCap, CalcState.IndQuantity, CalcState.CapScaled, CalcState.IndScaled,
            CalcState.CapSteps, CalcState.IndSteps, capText, indText};
}

// The inputs of a Calculate: three numbers as read, and their unit factors.
struct Inputs {
    Extended f1;
    double unit1;
    Extended f2;
    double unit2;
    Extended cx;
    double capUnit;
};

void AddInputColumns()
{
    QTest::addColumn<Extended>("f1");
    QTest::addColumn<double>("unit1");
    QTest::addColumn<Extended>("f2");
    QTest::addColumn<double>("unit2");
    QTest::addColumn<Extended>("cx");
    QTest::addColumn<double>("capUnit");
}

Inputs FetchInputs()
{
    QFETCH(Extended, f1);
    QFETCH(double, unit1);
    QFETCH(Extended, f2);
    QFETCH(double, unit2);
    QFETCH(Extended, cx);
    QFETCH(double, capUnit);
    return {f1, unit1, f2, unit2, cx, capUnit};
}

}  // namespace

class TestCoilEvaluation : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        CalcState = CalcStateRecord{};
        ResetFloatingPointUnit();
    }

    void twoPiConstant()
    {
        QCOMPARE(kTwoPi.signExponent(), std::uint16_t(0x4001));
        QCOMPARE(kTwoPi.significand(), 0xC90FDAA22168C235ULL);
    }

    void workedExample()
    {
        EvaluateUpToSelfCap(k984_3, kKilohertz, k919_1, kKilohertz, k3_3, kPicofarad);
        COMPARE_BITS(CalcState.Omega1Sq, 38248526326735.91);
        COMPARE_BITS(CalcState.Omega2Sq, 33349188378293.574);
        COMPARE_BITS(CalcState.OmegaSqDiff, 4899337948442.332);
        COMPARE_BITS(CalcState.CapRatio, 6.806876506426022);
        COMPARE_BITS(CalcState.SelfCap, 2.246269247120587e-11);
        COMPARE_BITS(StoreToDouble(Div(CalcState.SelfCap, kPicofarad)), 22.462692471205873);
        EvaluateIndQuantity();
        COMPARE_BITS(CalcState.IndQuantity, 1.1639209402180759e-15);
    }

    void evaluation_data()
    {
        AddInputColumns();
        QTest::addColumn<double>("capRatio");
        QTest::addColumn<double>("selfCap");
        QTest::addColumn<double>("indQuantity");
        const double k = kKilohertz;
        QTest::newRow("defaults") << k984_3 << k << k919_1 << k << k3_3 << kPicofarad
                                  << 6.806876506426022 << 2.246269247120587e-11 << 1.1639209402180759e-15;
        QTest::newRow("Cx in nF") << k984_3 << k << k919_1 << k << k3_3 << kNanofarad
                                  << kNotStated << 2.2462692471205873e-08 << 1.163920940218076e-18;
        QTest::newRow("Cx in uF") << k984_3 << k << k919_1 << k << k3_3 << kMicrofarad
                                  << kNotStated << 2.246269247120587e-05 << 1.163920940218076e-21;
        QTest::newRow("2k 1k 1p") << Extended(2) << k << Extended(1) << k << Extended(1) << kPicofarad
                                  << 0.3333333333333333 << 3.333333333333333e-13 << 1.8997721932938333e-08;
        QTest::newRow("Cx 0,001 pF") << k984_3 << k << k919_1 << k << k0_001 << kPicofarad
                                     << kNotStated << 6.806876506426022e-15 << kNotStated;
        QTest::newRow("Cx 0,0001 pF") << k984_3 << k << k919_1 << k << k0_0001 << kPicofarad
                                      << kNotStated << 6.806876506426022e-16 << kNotStated;
        QTest::newRow("1,0002k 1k 999u") << k1_0002 << k << Extended(1) << k << Extended(999) << kMicrofarad
                                         << kNotStated << 2.497250274973043 << kNotStated;
        QTest::newRow("0,001 0,0005 Hz") << k0_001 << kHertz << k0_0005 << kHertz << Extended(1) << kPicofarad
                                         << kNotStated << 3.3333333333333334e-13 << 75990.88773175332;
        QTest::newRow("swapped") << k919_1 << k << k984_3 << k << k3_3 << kPicofarad
                                 << -7.806876506426022 << -2.5762692471205872e-11 << kNotStated;
        QTest::newRow("f2 zero") << k984_3 << k << Extended(0) << k << k3_3 << kPicofarad
                                 << 0.0 << 0.0 << kNotStated;
    }

    void evaluation()
    {
        const Inputs in = FetchInputs();
        QFETCH(double, capRatio);
        QFETCH(double, selfCap);
        QFETCH(double, indQuantity);
        EvaluateUpToSelfCap(in.f1, in.unit1, in.f2, in.unit2, in.cx, in.capUnit);
        if (!std::isnan(capRatio))
            COMPARE_BITS(CalcState.CapRatio, capRatio);
        COMPARE_BITS(CalcState.SelfCap, selfCap);
        if (!std::isnan(indQuantity)) {
            EvaluateIndQuantity();
            COMPARE_BITS(CalcState.IndQuantity, indQuantity);
        }
    }

    void scaling_data()
    {
        AddInputColumns();
        QTest::addColumn<double>("capScaled");
        QTest::addColumn<int>("capSteps");
        QTest::addColumn<QString>("capText");
        QTest::addColumn<double>("indScaled");
        QTest::addColumn<int>("indSteps");
        QTest::addColumn<QString>("indText");
        const double k = kKilohertz;
        QTest::newRow("defaults") << k984_3 << k << k919_1 << k << k3_3 << kPicofarad
                                  << 22.462692471205873 << 4 << "pF" << 1.163920940218076 << 5 << "mH";
        QTest::newRow("Cx 0,001 pF") << k984_3 << k << k919_1 << k << k0_001 << kPicofarad
                                     << 6.806876506426023 << 5 << "fF" << 3.84093910271965 << 4 << "H";
        QTest::newRow("Cx 0,0001 pF") << k984_3 << k << k919_1 << k << k0_0001 << kPicofarad
                                      << 680.6876506426021 << 6 << "" << 38.40939102719651 << 4 << "H";
        QTest::newRow("1,0002k 1k 999u") << k1_0002 << k << Extended(1) << k << Extended(999) << kMicrofarad
                                         << 2497.2502749730434 << 1 << "mF" << 10.139218757847035 << 7 << "nH";
        QTest::newRow("0,001 0,0005 Hz") << k0_001 << kHertz << k0_0005 << kHertz << Extended(1) << kPicofarad
                                         << 333.3333333333333 << 5 << "fF" << 75990887.73175332 << 1 << "";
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
        const Results r = EvaluateAndScale(in.f1, in.unit1, in.f2, in.unit2, in.cx, in.capUnit);
        COMPARE_BITS(r.capScaled, capScaled);
        QCOMPARE(r.capSteps, capSteps);
        QCOMPARE(r.capUnit, capText);
        QCOMPARE(pump.count, capSteps);
        COMPARE_BITS(r.indScaled, indScaled);
        QCOMPARE(r.indSteps, indSteps);
        QCOMPARE(r.indUnit, indText);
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
        CalcState.SelfCap = start;
        QCOMPARE(ScaleCapacitance(), capText);
        QCOMPARE(CalcState.CapSteps, steps);
        QVERIFY2(CalcState.CapScaled == 1.0 || CalcState.CapScaled == std::nextafter(1.0, 2.0),
                 qPrintable(QString::number(CalcState.CapScaled, 'g', 17)));
    }

    void stepsBeyondTheLadder_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("steps");
        QTest::newRow("15 steps") << 1e-45 << 15;
        QTest::newRow("17 steps") << 1e-50 << 17;
        QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min() << 108;
    }

    void stepsBeyondTheLadder()
    {
        QFETCH(double, start);
        QFETCH(int, steps);
        CalcState.SelfCap = start;
        CalcState.IndQuantity = start;
        QCOMPARE(ScaleCapacitance(), QString());
        QCOMPARE(CalcState.CapSteps, steps);
        QCOMPARE(ScaleInductance(), QString());
        QCOMPARE(CalcState.IndSteps, steps);
        QVERIFY(CalcState.IndScaled >= 1.0 && CalcState.IndScaled < 1000.0);
    }

    void largeInductanceHasNoUnit()
    {
        CalcState.IndQuantity = 1e9 * 1e-12 * 1e3;  // 1e12 H: one step onto the empty slot 1
        QCOMPARE(ScaleInductance(), QString());
        QCOMPARE(CalcState.IndSteps, 1);
    }

    void equalFrequenciesDivideByZero()
    {
        CalcState.CapRatio = kUntouched;
        CalcState.SelfCap = kUntouched;
        QVERIFY_THROWS_EXCEPTION(EZeroDivide,
                                 EvaluateUpToSelfCap(k984_3, kKilohertz, k984_3, kKilohertz, k3_3, kPicofarad));
        QCOMPARE(CalcState.OmegaSqDiff, 0.0);
        QCOMPARE(CalcState.CapRatio, kUntouched);
        QCOMPARE(CalcState.SelfCap, kUntouched);
        // 0,5 kHz against 500 Hz gives the same squared angular frequency.
        QVERIFY_THROWS_EXCEPTION(EZeroDivide,
                                 EvaluateUpToSelfCap(Extended(0.5), kKilohertz, Extended(500), kHertz, k3_3, kPicofarad));
    }

    void zeroFrequenciesAreInvalid()
    {
        QVERIFY_THROWS_EXCEPTION(EInvalidOp,
                                 EvaluateUpToSelfCap(Extended(0), kKilohertz, Extended(0), kKilohertz, k3_3, kPicofarad));
    }

    void negativeSelfCapOverflowsAfter106Steps()
    {
        EvaluateUpToSelfCap(k919_1, kKilohertz, k984_3, kKilohertz, k3_3, kPicofarad);
        CalcState.CapUnitNames = {};
        PumpCounter pump;
        QVERIFY_THROWS_EXCEPTION(EOverflow, ScaleCapacitance());
        QCOMPARE(pump.count, 106);
        QCOMPARE(CalcState.CapSteps, 106);
        // The 106th product stays; the 107th would leave the binary64 range.
        QVERIFY(std::isfinite(CalcState.CapScaled));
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
        CalcState.CapSteps = 7;
        PumpCounter pump;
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
        QVERIFY_THROWS_EXCEPTION(EOverflow, EvaluateIndQuantity());
        QCOMPARE(CalcState.IndQuantity, kUntouched);
    }

    void squaredOmegaOverflowsExtended()
    {
        QVERIFY_THROWS_EXCEPTION(EOverflow, SquaredOmega(k1E4000, kHertz));
        // Finite in extended, beyond binary64 when stored.
        QVERIFY_THROWS_EXCEPTION(EOverflow, SquaredOmega(Extended(1e200), kHertz));
    }

    void faultLeavesNoTrace()
    {
        const Results fresh = EvaluateAndScale(k984_3, kKilohertz, k919_1, kKilohertz, k3_3, kPicofarad);
        const auto faults = {
            +[] { EvaluateUpToSelfCap(k984_3, kKilohertz, k984_3, kKilohertz, k3_3, kPicofarad); },
            +[] { EvaluateUpToSelfCap(Extended(0), kKilohertz, Extended(0), kKilohertz, k3_3, kPicofarad); },
            +[] { SquaredOmega(k1E4000, kHertz); },
            +[] { EvaluateUpToSelfCap(k919_1, kKilohertz, k984_3, kKilohertz, k3_3, kPicofarad); ScaleCapacitance(); },
        };
        for (auto fault : faults) {
            QVERIFY_THROWS_EXCEPTION(Exception, fault());
#if defined(QUELMAR_EXTENDED_X87)
            QCOMPARE(x87::CurrentControlWord(), x87::kControlWord);
#endif
            const Results again = EvaluateAndScale(k984_3, kKilohertz, k919_1, kKilohertz, k3_3, kPicofarad);
            COMPARE_BITS(again.selfCap, fresh.selfCap);
            COMPARE_BITS(again.indQuantity, fresh.indQuantity);
            COMPARE_BITS(again.capScaled, fresh.capScaled);
            COMPARE_BITS(again.indScaled, fresh.indScaled);
        }
    }
};

QTEST_APPLESS_MAIN(TestCoilEvaluation)
#include "test_coil_evaluation.moc"
