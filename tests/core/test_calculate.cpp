// The Calculate command on a form of plain values: the table of inputs and
// units against results, unit texts and failures, what it shows and
// remembers under each decimal mark, what a failure part-way leaves, and
// what runs inside its event dispatch.
#include <array>
#include <string>
#include <string_view>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "form/window_description.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"
#include "text/failure_text.h"
#include "text/language.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

PlainForm DefaultForm()
{
    const auto texts = InitialTexts();
    return PlainForm(texts[kSavedFreq1], kkHz, texts[kSavedFreq2], kkHz, texts[kSavedCapacitance], kpF);
}

// A form as the window starts: its texts and unit captions, then the row's
// inputs and units.
struct CalculateRow {
    const char* name;
    CalculateInputs in;
    std::u16string edit1, cLabel, edit2, lLabel;
    std::u16string failure;  // as the failure box shows it
};

// What a failure leaves shown: the window's start texts.
const std::u16string kStartCap = u"22,4626924712059";
const std::u16string kStartInd = u"1,16392094021808";
const std::u16string kCapIsZero =
    u"Eigenkapazität ist 0: Resonanzfrequenz (mit ext. C) und externe Kapazität müssen "
    u"größer als 0 sein.";

}  // namespace

TEST_SUITE("core_calculate")
{
    // Every window runs this table through the same command; Qt's test runs
    // a few of its rows through the real window.
    TEST_CASE_FIXTURE(CleanSlate, "the Calculate table")
    {
        // clang-format off
        const CalculateRow rows[] = {
            {"defaults", {u"984,3", kkHz, u"919,1", kkHz, u"3,3", kpF},
             u"22,4626924712059", u"pF", u"1,16392094021808", u"mH", u""},
            {"Cx 330 pF", {u"984,3", kkHz, u"919,1", kkHz, u"330", kpF},
             u"2,24626924712059", u"nF", u"11,6392094021808", u"uH", u""},
            {"Cx in nF", {u"984,3", kkHz, u"919,1", kkHz, u"3,3", knF},
             u"22,4626924712059", u"nF", u"1,16392094021808", u"uH", u""},
            {"Cx in uF", {u"984,3", kkHz, u"919,1", kkHz, u"3,3", kuF},
             u"22,4626924712059", u"uF", u"1,16392094021808", u"nH", u""},
            {"both MHz", {u"984,3", kMHz, u"919,1", kMHz, u"3,3", kpF},
             u"22,4626924712059", u"pF", u"1,16392094021808", u"nH", u""},
            {"2k 1k 1p", {u"2", kkHz, u"1", kkHz, u"1", kpF},
             u"333,333333333333", u"fF", u"18,9977219329383", u"kH", u""},
            {"1,0002k 1k 999u", {u"1,0002", kkHz, u"1", kkHz, u"999", kuF},
             u"2497,25027497304", u"mF", u"10,139218757847", u"nH", u""},
            {"Cx 0,0001 pF", {u"984,3", kkHz, u"919,1", kkHz, u"0,0001", kpF},
             u"680,687650642602", u"", u"38,4093910271965", u"H", u""},
            {"0,001 0,0005 Hz", {u"0,001", kHz, u"0,0005", kHz, u"1", kpF},
             u"333,333333333333", u"fF", u"75990887,7317533", u"", u""},
            // Failures change nothing that is shown.
            {"equal", {u"984,3", kkHz, u"984,3", kkHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", u"Gleitkommadivision durch Null."},
            {"500 Hz = 0,5 kHz", {u"0,5", kkHz, u"500", kHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", u"Gleitkommadivision durch Null."},
            {"both zero", {u"0", kkHz, u"0", kkHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", u"Ungültige Gleitkommaoperation."},
            {"swapped", {u"919,1", kkHz, u"984,3", kkHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", u"Gleitkommaüberlauf."},
            {"f1 zero", {u"0", kkHz, u"919,1", kkHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", u"Gleitkommaüberlauf."},
            {"f1 empty", {u"", kkHz, u"919,1", kkHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", u"'' ist kein gültiger Gleitkommawert."},
            {"f2 two commas", {u"984,3", kkHz, u"1,2,3", kkHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", u"'1,2,3' ist kein gültiger Gleitkommawert."},
            {"Cx lone comma", {u"984,3", kkHz, u"919,1", kkHz, u",", kpF},
             kStartCap, u"pF", kStartInd, u"mH", kCapIsZero},
            {"f2 zero", {u"984,3", kkHz, u"0", kkHz, u"3,3", kpF},
             kStartCap, u"pF", kStartInd, u"mH", kCapIsZero},
        };
        // clang-format on
        for (const CalculateRow& row : rows) {
            INFO(row.name);
            CalcState = CalcStateRecord{};
            RememberInitialTexts();
            const auto savedBefore = CalcState.SavedTexts;
            PlainForm form(row.in.f1, row.in.unit1, row.in.f2, row.in.unit2, row.in.cx, row.in.capUnit);
            form.texts[kSavedSelfCap] = InitialCaption(Control::Edit1);
            form.texts[kSavedInductance] = InitialCaption(Control::Edit2);
            form.capUnitCaption = InitialCaption(Control::CLabel);
            form.indUnitCaption = InitialCaption(Control::LLabel);
            std::u16string failure;
            try {
                Calculate(form);
            } catch (const Exception& e) {
                failure = ReportText(e, kSourceLanguage);
            }
            CHECK(failure == row.failure);
            CHECK(form.texts[kSavedSelfCap] == row.edit1);
            CHECK(form.capUnitCaption == row.cLabel);
            CHECK(form.texts[kSavedInductance] == row.edit2);
            CHECK(form.indUnitCaption == row.lLabel);
            const std::array<std::u16string, kWindowTextCount> saved =
                row.failure.empty() ? std::array<std::u16string, kWindowTextCount>{row.in.f1, row.in.f2, row.in.cx,
                                                                                   row.edit1, row.edit2}
                                    : savedBefore;
            CHECK(CalcState.SavedTexts == saved);
        }
    }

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
