// The Calculate command on a form of plain values: what it shows and
// remembers under each decimal mark, what a failure part-way leaves, and
// what runs inside its event dispatch.
#include <string>
#include <string_view>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

constexpr int kHz = 0, kkHz = 1, kpF = 0;

PlainForm DefaultForm()
{
    const auto texts = InitialTexts();
    return PlainForm(texts[kSavedFreq1], kkHz, texts[kSavedFreq2], kkHz, texts[kSavedCapacitance], kpF);
}

}  // namespace

TEST_SUITE("core_calculate")
{
    // The window starts with these texts; under any mark a Calculate on its
    // defaults shows and remembers exactly them, so it can read its own.
    TEST_CASE_FIXTURE(CleanSlate, "the defaults under each decimal mark")
    {
        struct Row {
            std::u16string_view mark;
            std::u16string capacitance;
            std::u16string inductance;
        };
        const Row rows[] = {
            {u",", u"22,4626924712059", u"1,16392094021808"},
            {u".", u"22.4626924712059", u"1.16392094021808"},
            {u"\u066B", u"22\u066B4626924712059", u"1\u066B16392094021808"},  // Arabic decimal separator
        };
        for (const Row& row : rows) {
            INFO(Utf8(row.mark));
            CalcState = CalcStateRecord{};
            LoadDecimalMark(row.mark);
            PlainForm form = DefaultForm();
            Calculate(form);
            CHECK(form.texts[kSavedSelfCap] == row.capacitance);
            CHECK(form.texts[kSavedInductance] == row.inductance);
            CHECK(form.capUnitCaption == u"pF"s);
            CHECK(form.indUnitCaption == u"mH"s);
            const auto initial = InitialTexts();
            for (int position = 0; position < kWindowTextCount; ++position) {
                INFO("position ", position);
                CHECK(CalcState.SavedTexts[position] == initial[position]);
            }
        }
    }

    // The inductance overflows after the self-capacitance is shown: that
    // stays, the inductance keeps its previous text, nothing is remembered.
    TEST_CASE_FIXTURE(CleanSlate, "an inductance overflow leaves the capacitance shown")
    {
        PlainForm defaults = DefaultForm();
        Calculate(defaults);
        const auto savedBefore = CalcState.SavedTexts;

        PlainForm form(u"0," + Repeated(u'0', 149) + u"1", kHz, u"0," + Repeated(u'0', 150) + u"5", kHz,
                       u"0,00000000001", kpF);
        form.texts[kSavedInductance] = u"1,16392094021808";
        form.indUnitCaption = u"mH";
        CHECK_THROWS_AS(Calculate(form), EOverflow);
        CHECK(form.texts[kSavedSelfCap] == u"3,33333333333333"s);
        CHECK(form.capUnitCaption == u""s);  // 1e-24 F has no unit text
        CHECK(form.texts[kSavedInductance] == u"1,16392094021808"s);
        CHECK(form.indUnitCaption == u"mH"s);
        CHECK(CalcState.SavedTexts == savedBefore);
    }

    // The capacitance scaling dispatches pending events: a Calculate waiting
    // there does nothing, and an input changed there is remembered as it
    // stands when the command ends.
    TEST_CASE_FIXTURE(CleanSlate, "what runs inside the scaling's dispatch")
    {
        PlainForm form = DefaultForm();
        PlainForm inner(u"2", kkHz, u"1", kkHz, u"1", kpF);
        CountingPump pump;
        pump.onDispatch = [&] {
            if (pump.count != 1)
                return;
            Calculate(inner);
            form.texts[kSavedCapacitance] = u"3,35";
        };
        Calculate(form);
        CHECK(pump.count == 4);
        CHECK(inner.texts[kSavedSelfCap] == u""s);
        CHECK(inner.capUnitCaption == u""s);
        CHECK(form.texts[kSavedSelfCap] == u"22,4626924712059"s);
        CHECK(form.texts[kSavedInductance] == u"1,16392094021808"s);
        CHECK(CalcState.SavedTexts[kSavedCapacitance] == u"3,35"s);
        CHECK(CalcState.SavedTexts[kSavedSelfCap] == u"22,4626924712059"s);
    }
}
