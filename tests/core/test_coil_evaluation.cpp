// The coil evaluation and the range scaling, bit for bit, as the Calculate
// command runs them and step by step.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "calc/coil_evaluation.h"
#include "calc/range_scaling.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

// Marks a table field with no expected value. NaN equals nothing, not even itself, so rows are
// tested with std::isnan and the check is skipped.
constexpr double kNotStated = std::numeric_limits<double>::quiet_NaN();
// Placed in CalcState before a step that must fail: finding it there afterwards shows that the
// step threw before storing its result.
constexpr double kUntouched = -12345.5;  // a value no step writes
// The extended value nearest to 10^4000: beyond binary64, far inside extended.
constexpr Extended k1E4000 = Extended::fromBits(0x73E6, 0xD1BA8323FE558C61);

using Inputs = CalculateInputs;

// Runs the Calculate command; afterwards CalcState holds what it reached.
PlainForm RunCalculate(const Inputs& in)
{
    // The form is returned because the unit captions are read from it, while the intermediate
    // results are read from the global CalcState. An exception passes through to the caller, and
    // the form is then lost.
    PlainForm form(in.f1, in.unit1, in.f2, in.unit2, in.cx, in.capUnit);
    Calculate(form);
    return form;
}

// As above, for a run that is expected to fail part-way.
void CalculateUpToFailure(const Inputs& in)
{
    // Catches the program's own failures; another kind of exception still ends the test. What was
    // stored in CalcState before the throw remains for the caller to check.
    try {
        RunCalculate(in);
    } catch (const Exception&) {
    }
}

const Inputs kDefaults{u"984,3", kkHz, u"919,1", kkHz, u"3,3", kpF};
// The lower frequency comes first, which makes the difference of the squares negative, and with it
// the ratio and the self-capacitance.
const Inputs kSwapped{u"919,1", kkHz, u"984,3", kkHz, u"3,3", kpF};
// The difference of the squares is zero while the second square is not, so the ratio divides a
// nonzero number by zero.
const Inputs kSameFrequency{u"984,3", kkHz, u"984,3", kkHz, u"3,3", kpF};
// Both the second square and the difference are zero: the ratio is 0/0, which is an invalid
// operation and not a division by zero.
const Inputs kZeroFrequencies{u"0", kkHz, u"0", kkHz, u"3,3", kpF};

}  // namespace

TEST_SUITE("core_coil_evaluation")
{
    // Follows one calculation through each stored step. CapRatio is Omega2Sq / OmegaSqDiff =
    // 3.3349e13 / 4.8993e12 = 6.8069, and SelfCap is that times Cx: 6.8069 * 3.3e-12 = 2.2463e-11
    // F.
    TEST_CASE_FIXTURE(CleanSlate, "the worked example")
    {
        RunCalculate(kDefaults);
        CHECK_BITS(CalcState.Omega1Sq, 38248526326735.91);
        CHECK_BITS(CalcState.Omega2Sq, 33349188378293.574);
        CHECK_BITS(CalcState.OmegaSqDiff, 4899337948442.332);
        CHECK_BITS(CalcState.CapRatio, 6.806876506426022);
        CHECK_BITS(CalcState.SelfCap, 2.246269247120587e-11);
        CHECK_BITS(StoreToDouble(Div(CalcState.SelfCap, kPicofarad)), 22.462692471205873);
        // The reciprocal of Omega1Sq times the self-capacitance in pF: 1 / (3.8249e13 * 22.463) =
        // 1.1639e-15. That is the inductance in henries times 1e-12, so the result here stands for
        // 1.1639 mH.
        CHECK_BITS(CalcState.IndQuantity, 1.1639209402180759e-15);
    }

    // Checks the unscaled values, also for rows whose command fails later. "swapped" has the ratio
    // -7.8069, giving -25.76 pF; "f2 zero" has 0 divided by a positive difference, so both its
    // ratio and its self-capacitance are +0.
    TEST_CASE_FIXTURE(CleanSlate, "evaluation")
    {
        struct Row {
            std::string_view name;
            Inputs in;
            double capRatio;
            double selfCap;
            double indQuantity;
        };
        // clang-format off
        const Row rows[] = {
            {"defaults", {u"984,3", kkHz, u"919,1", kkHz, u"3,3", kpF},
             6.806876506426022, 2.246269247120587e-11, 1.1639209402180759e-15},
            {"Cx in nF", {u"984,3", kkHz, u"919,1", kkHz, u"3,3", knF},
             kNotStated, 2.2462692471205873e-08, 1.163920940218076e-18},
            {"Cx in uF", {u"984,3", kkHz, u"919,1", kkHz, u"3,3", kuF},
             kNotStated, 2.246269247120587e-05, 1.163920940218076e-21},
            {"2k 1k 1p", {u"2", kkHz, u"1", kkHz, u"1", kpF},
             0.3333333333333333, 3.333333333333333e-13, 1.8997721932938333e-08},
            {"Cx 0,001 pF", {u"984,3", kkHz, u"919,1", kkHz, u"0,001", kpF},
             kNotStated, 6.806876506426022e-15, kNotStated},
            {"Cx 0,0001 pF", {u"984,3", kkHz, u"919,1", kkHz, u"0,0001", kpF},
             kNotStated, 6.806876506426022e-16, kNotStated},
            {"1,0002k 1k 999u", {u"1,0002", kkHz, u"1", kkHz, u"999", kuF},
             kNotStated, 2.497250274973043, kNotStated},
            {"0,001 0,0005 Hz", {u"0,001", kHz, u"0,0005", kHz, u"1", kpF},
             kNotStated, 3.3333333333333334e-13, 75990.88773175332},
            {"swapped", {u"919,1", kkHz, u"984,3", kkHz, u"3,3", kpF},
             -7.806876506426022, -2.5762692471205872e-11, kNotStated},
            {"f2 zero", {u"984,3", kkHz, u"0", kkHz, u"3,3", kpF},
             0.0, 0.0, kNotStated},
        };
        // clang-format on
        for (const Row& row : rows) {
            INFO(row.name);
            // Without this a row that failed too early could pass on values the row before it had
            // left.
            CalcState = CalcStateRecord{};
            CalculateUpToFailure(row.in);
            if (!std::isnan(row.capRatio))
                CHECK_BITS(CalcState.CapRatio, row.capRatio);
            CHECK_BITS(CalcState.SelfCap, row.selfCap);
            if (!std::isnan(row.indQuantity))
                CHECK_BITS(CalcState.IndQuantity, row.indQuantity);
        }
    }

    // Scaling multiplies by 1000 until the value is at least 1, and the number of steps picks the
    // unit. It takes a step even when the value starts above 1: 2.497 F becomes 2497.25 after one
    // step and is shown in mF.
    TEST_CASE_FIXTURE(CleanSlate, "scaling")
    {
        struct Row {
            std::string_view name;
            Inputs in;
            // Stated apart from the unscaled value because the last digit can differ:
            // 6.806876506426022e-15 F ends as 6.806876506426023 after five steps.
            double capScaled;
            int capSteps;
            std::u16string capText;
            double indScaled;
            int indSteps;
            std::u16string indText;
        };
        // clang-format off
        const Row rows[] = {
            {"defaults", {u"984,3", kkHz, u"919,1", kkHz, u"3,3", kpF},
             22.462692471205873, 4, u"pF", 1.163920940218076, 5, u"mH"},
            {"Cx 0,001 pF", {u"984,3", kkHz, u"919,1", kkHz, u"0,001", kpF},
             6.806876506426023, 5, u"fF", 3.84093910271965, 4, u"H"},
            {"Cx 0,0001 pF", {u"984,3", kkHz, u"919,1", kkHz, u"0,0001", kpF},
             680.6876506426021, 6, u"", 38.40939102719651, 4, u"H"},
            {"1,0002k 1k 999u", {u"1,0002", kkHz, u"1", kkHz, u"999", kuF},
             2497.2502749730434, 1, u"mF", 10.139218757847035, 7, u"nH"},
            {"0,001 0,0005 Hz", {u"0,001", kHz, u"0,0005", kHz, u"1", kpF},
             333.3333333333333, 5, u"fF", 75990887.73175332, 1, u""},
        };
        // clang-format on
        for (const Row& row : rows) {
            INFO(row.name);
            CalcState = CalcStateRecord{};
            CountingPump pump;
            const PlainForm shown = RunCalculate(row.in);
            CHECK_BITS(CalcState.CapScaled, row.capScaled);
            CHECK(CalcState.CapSteps == row.capSteps);
            CHECK(shown.capUnitCaption == row.capText);
            // The capacitance scaling dispatches events once a step and the inductance scaling
            // does not: the defaults count 4, although the inductance takes 5 steps more.
            CHECK(pump.count == row.capSteps);
            CHECK_BITS(CalcState.IndScaled, row.indScaled);
            CHECK(CalcState.IndSteps == row.indSteps);
            CHECK(shown.indUnitCaption == row.indText);
        }
    }

    // The test is made on the stored value: powers of ten end on their own slot.
    TEST_CASE_FIXTURE(CleanSlate, "scaling boundaries")
    {
        struct Row {
            std::string_view name;
            double start;
            int steps;
            std::u16string capText;
        };
        // A product that landed just below 1 would take one more step, so 1 pF would be shown as
        // about 1000 fF. These starts are the ones where rounding could cause that.
        const Row rows[] = {
            {"1e-3", 1e-3, 1, u"mF"},   {"1e-6", 1e-6, 2, u"uF"},   {"1e-9", 1e-9, 3, u"nF"},
            {"1e-12", 1e-12, 4, u"pF"}, {"1e-15", 1e-15, 5, u"fF"},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            CalcState.SelfCap = row.start;
            CHECK(ScaleCapacitance() == row.capText);
            CHECK(CalcState.CapSteps == row.steps);
            CAPTURE(CalcState.CapScaled);
            // One unit in the last place above 1 is accepted, since these powers of ten have no
            // exact binary64 form. A result below 1 is not.
            CHECK((CalcState.CapScaled == 1.0 || CalcState.CapScaled == std::nextafter(1.0, 2.0)));
        }
    }

    // The step count can run far past the named units; the text must then be empty while the value
    // still ends in range. From 1e-50, 16 steps reach 0.01 and the 17th reaches 10.
    TEST_CASE_FIXTURE(CleanSlate, "steps beyond the ladder")
    {
        struct Row {
            std::string_view name;
            double start;
            int steps;
        };
        const Row rows[] = {
            {"15 steps", 1e-45, 15},
            {"17 steps", 1e-50, 17},
            {"smallest denormal", std::numeric_limits<double>::denorm_min(), 108},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            CalcState.SelfCap = row.start;
            CalcState.IndQuantity = row.start;
            CHECK(ScaleCapacitance() == u""s);
            CHECK(CalcState.CapSteps == row.steps);
            // The same start gives the same step count here, as both scalings use the factor 1000
            // and the same limit of 1.
            CHECK(ScaleInductance() == u""s);
            CHECK(CalcState.IndSteps == row.steps);
            CHECK(CalcState.IndScaled >= 1.0);
            CHECK(CalcState.IndScaled < 1000.0);
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "a large inductance has no unit")
    {
        // The quantity is henries times 1e-12, so this start is about 1. The first step is taken
        // all the same.
        CalcState.IndQuantity = 1e9 * 1e-12 * 1e3;  // 1e12 H: one step onto the empty slot 1
        CHECK(ScaleInductance() == u""s);
        CHECK(CalcState.IndSteps == 1);
    }

    TEST_CASE_FIXTURE(CleanSlate, "equal frequencies divide by zero")
    {
        CalcState.CapRatio = kUntouched;
        CalcState.SelfCap = kUntouched;
        CHECK_THROWS_AS(RunCalculate(kSameFrequency), EZeroDivide);
        // The difference is stored before the division that fails, so it shows how far the command
        // came; the two values after it must keep their old contents.
        CHECK(CalcState.OmegaSqDiff == 0.0);
        CHECK(CalcState.CapRatio == kUntouched);
        CHECK(CalcState.SelfCap == kUntouched);
        // 0,5 kHz against 500 Hz gives the same squared angular frequency.
        CHECK_THROWS_AS(RunCalculate({u"0,5", kkHz, u"500", kHz, u"3,3", kpF}), EZeroDivide);
    }

    TEST_CASE_FIXTURE(CleanSlate, "zero frequencies are invalid")
    {
        CHECK_THROWS_AS(RunCalculate(kZeroFrequencies), EInvalidOp);
    }

    // A negative value never reaches 1, so multiplying makes it larger in size until the store
    // overflows. From -2.576e-11, 106 steps give about -2.576e307, and one more would give
    // -2.576e310, past the binary64 limit of about 1.8e308.
    TEST_CASE_FIXTURE(CleanSlate, "a negative self-capacitance overflows after 106 steps")
    {
        CountingPump pump;
        CHECK_THROWS_AS(RunCalculate(kSwapped), EOverflow);
        CHECK(pump.count == 106);
        CHECK(CalcState.CapSteps == 106);
        // The 106th product stays; the 107th would leave the binary64 range.
        CHECK(std::isfinite(CalcState.CapScaled));
        // Beyond a thousandth of the largest double, so a further factor of 1000 cannot fit. This
        // ties the step count to the overflow itself.
        CHECK(CalcState.CapScaled < -std::numeric_limits<double>::max() / 1000);
        CHECK(CalcState.CapUnitNames[4] == u"pF"s);  // ladder assigned before the loop
    }

    // Zero times 1000 stays zero and would never reach 1, so both scalings must refuse it before
    // their loop. Both signs are tried, as a zero of either sign can be stored.
    TEST_CASE_FIXTURE(CleanSlate, "a zero self-capacitance fails without a step")
    {
        struct Row {
            std::string_view name;
            double start;
        };
        const Row rows[] = {{"+0", 0.0}, {"-0", -0.0}};
        for (const Row& row : rows) {
            INFO(row.name);
            CalcState.SelfCap = row.start;
            // A stale count, to show that the steps are set back to 0 even when the scaling then
            // fails.
            CalcState.CapSteps = 7;
            CountingPump pump;
            // Caught by hand because the kind of the failure is checked too, not just its type:
            // the message for a zero self-capacitance depends on it.
            try {
                ScaleCapacitance();
                // Records the failure and lets the rest of the row run.
                FAIL_CHECK("no failure");
            } catch (const EInvalidOp& failure) {
                CHECK(failure.kind() == FailureKind::kZeroSelfCapacitance);
            }
            CHECK(pump.count == 0);
            CHECK(CalcState.CapSteps == 0);

            CalcState.IndQuantity = row.start;
            CHECK_THROWS_AS(ScaleInductance(), EInvalidOp);
            CHECK(CalcState.IndSteps == 0);
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "the store of the inductance quantity overflows")
    {
        CalcState.SelfCap = 1e-300;  // 1e-288 pF
        CalcState.Omega1Sq = 1e-30;  // q = 1e-318, so 1/q is beyond binary64
        CalcState.IndQuantity = kUntouched;
        // The reciprocal, about 1e318, still fits the extended format; it is the store to binary64
        // that fails, and it must leave the old value in place.
        CHECK_THROWS_AS(EvaluateIndQuantity(), EOverflow);
        CHECK(CalcState.IndQuantity == kUntouched);
    }

    TEST_CASE_FIXTURE(CleanSlate, "a squared angular frequency overflows extended, or binary64 when stored")
    {
        // The square is about 4e8001, while the extended format ends near 1.2e4932.
        CHECK_THROWS_AS(SquaredOmega(k1E4000, kHertz), EOverflow);
        // Finite in extended, beyond binary64 when stored.
        CHECK_THROWS_AS(SquaredOmega(1e200, kHertz), EOverflow);
    }

    TEST_CASE_FIXTURE(CleanSlate, "a fault leaves no trace")
    {
        RunCalculate(kDefaults);
        // A copy taken before any fault, as the reference for the reruns below.
        const CalcStateRecord fresh = CalcState;
        struct Row {
            std::string_view name;
            // Captureless lambdas convert to this plain pointer, so each row can carry its own way
            // to fail.
            void (*fault)();
        };
        const Row rows[] = {
            {"same frequency", [] { RunCalculate(kSameFrequency); }},
            {"zero frequencies", [] { RunCalculate(kZeroFrequencies); }},
            {"extended overflow", [] { SquaredOmega(k1E4000, kHertz); }},
            {"swapped", [] { RunCalculate(kSwapped); }},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            CHECK_THROWS_AS(row.fault(), Exception);
#if defined(QUELMAR_EXTENDED_X87)
            // A fault that left another precision or rounding mode in the unit could change the
            // last bits of later results.
            CHECK(x87::CurrentControlWord() == x87::kControlWord);
#endif
            // CalcState is deliberately not cleared between the fault and this run, so leftovers
            // that influence a calculation would show in the bits compared below.
            RunCalculate(kDefaults);
            CHECK_BITS(CalcState.SelfCap, fresh.SelfCap);
            CHECK_BITS(CalcState.IndQuantity, fresh.IndQuantity);
            CHECK_BITS(CalcState.CapScaled, fresh.CapScaled);
            CHECK_BITS(CalcState.IndScaled, fresh.IndScaled);
        }
    }
}
