// The range guard's sequence over a window that records what it is asked to
// do and, like a real one, runs a field's guard again when code changes its
// text, reporting a failure there as its event delivery does.
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "input/range_guard.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"
#include "text/failure_text.h"
#include "text/language.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

using Texts = std::array<std::u16string, kWindowTextCount>;

constexpr std::array<std::string_view, kWindowTextCount> kFieldNames = {"MaskEdit1", "MaskEdit2", "MaskEdit3", "Edit1",
                                                                        "Edit2"};

bool IsInput(SavedTextPosition field) { return field <= kSavedCapacitance; }

std::string Joined(const std::vector<std::string>& log)
{
    std::string joined;
    for (const std::string& entry : log)
        joined += (joined.empty() ? "" : " | ") + entry;
    return joined;
}

// The five fields, the warning, the pause and the key queue of a window, and
// its Calculate button (kHz, kHz and pF checked). Every call is logged in order.
class RecordingWindow : public RangeGuardView, public CalculateForm {
public:
    explicit RecordingWindow(const Texts& shown) : texts(shown)
    {
        pump.onDispatch = [this] {
            log.push_back("dispatch");
            if (onDispatch)
                onDispatch();
        };
    }

    // The user changes a field's text.
    void edit(SavedTextPosition field, std::u16string_view text)
    {
        texts[field] = text;
        changed(field);
    }

    std::u16string text(SavedTextPosition field) const override { return texts[field]; }
    void setText(SavedTextPosition field, std::u16string_view text) override
    {
        log.push_back("set " + std::string(kFieldNames[field]) + " " + Utf8(text));
        if (texts[field] == text)
            return;
        texts[field] = text;
        if (IsInput(field))
            changed(field);
    }
    void showWarning() override
    {
        log.push_back("show");
        warningShown = true;
    }
    void hideWarning() override
    {
        log.push_back("hide");
        warningShown = false;
    }
    void pause(std::chrono::milliseconds duration) override
    {
        log.push_back("pause " + std::to_string(duration.count()));
    }
    void dropQueuedKeyInput() override { log.push_back("drop keys"); }

    bool isUnitChecked(int button) const override
    {
        return button == kFreq1Units + 1 || button == kFreq2Units + 1 || button == kCapUnits;
    }
    void setCapUnitCaption(std::u16string_view) override {}
    void setIndUnitCaption(std::u16string_view) override {}

    Texts texts;
    std::vector<std::string> log;
    bool warningShown = false;
    // What waits in the queue when the guard dispatches.
    std::function<void()> onDispatch;

private:
    // The field's change handler; a failure ends it and is reported.
    void changed(SavedTextPosition field)
    {
        log.push_back("guard " + std::string(kFieldNames[field]));
        try {
            GuardRange(*this, field);
        } catch (const Exception& failure) {
            log.push_back("report " + Utf8(FailureMessage(failure, kSourceLanguage)));
        }
    }

    CountingPump pump;
};

// What the window shows before the edit: inputs and results that differ from
// the remembered ones, so that every restore shows.
const Texts kShown = {u"123", u"45", u"6", u"1", u"2"};

}  // namespace

TEST_SUITE("core_range_guard")
{
    TEST_CASE_FIXTURE(CleanSlate, "the sequence")
    {
        struct Row {
            std::string_view name;
            SavedTextPosition field;
            std::u16string typed;
            std::vector<std::string> log;
            Texts after;
            Texts saved = {u"984,3", u"919,1", u"3,3", u"22,4626924712059", u"1,16392094021808"};
            std::u16string_view mark = u",";
        };
        // A refusal: the warning shown, painted, left standing for the real
        // pause and hidden; then `restore`; then the keys typed meanwhile dropped.
        const auto refused = [](std::string_view field, const std::vector<std::string>& restore) {
            std::vector<std::string> log = {"guard " + std::string(field), "show", "dispatch", "pause 2000", "hide"};
            log.insert(log.end(), restore.begin(), restore.end());
            log.push_back("drop keys");
            return log;
        };
        const std::string kRestoreResults[] = {"set Edit1 22,4626924712059", "set Edit2 1,16392094021808"};
        const Row rows[] = {
            {"below the limit", kSavedFreq1, u"999", {"guard MaskEdit1"}, {u"999", u"45", u"6", u"1", u"2"}},
            {"refused: the nested run of the restore stops at once",
             kSavedFreq1,
             u"1984,3",
             refused("MaskEdit1", {kRestoreResults[0], kRestoreResults[1], "set MaskEdit1 984,3", "guard MaskEdit1"}),
             {u"984,3", u"45", u"6", u"22,4626924712059", u"1,16392094021808"}},
            {"refused in MaskEdit2: rounds to the limit when stored",
             kSavedFreq2,
             u"999,99999999999999",
             refused("MaskEdit2", {kRestoreResults[0], kRestoreResults[1], "set MaskEdit2 919,1", "guard MaskEdit2"}),
             {u"123", u"919,1", u"6", u"22,4626924712059", u"1,16392094021808"}},
            {"refused in MaskEdit3",
             kSavedCapacitance,
             u"1000",
             refused("MaskEdit3", {kRestoreResults[0], kRestoreResults[1], "set MaskEdit3 3,3", "guard MaskEdit3"}),
             {u"123", u"45", u"3,3", u"22,4626924712059", u"1,16392094021808"}},
            {"no number",
             kSavedFreq1,
             u"1,2,",
             {"guard MaskEdit1", "report '1,2,' ist kein gültiger Gleitkommawert"},
             {u"1,2,", u"45", u"6", u"1", u"2"}},
            {"empty",
             kSavedCapacitance,
             u"",
             {"guard MaskEdit3", "report '' ist kein gültiger Gleitkommawert"},
             {u"123", u"45", u"", u"1", u"2"}},
            {"beyond binary64",
             kSavedFreq1,
             u"1E400",
             {"guard MaskEdit1", "report Gleitkommaüberlauf"},
             {u"1E400", u"45", u"6", u"1", u"2"}},
            // A failure in the nested run ends only that run: the outer one
            // still drops the keys.
            {"nothing remembered: the nested run fails",
             kSavedFreq1,
             u"1984,3",
             refused("MaskEdit1", {"set Edit1 ", "set Edit2 ", "set MaskEdit1 ", "guard MaskEdit1",
                                   "report '' ist kein gültiger Gleitkommawert"}),
             {u"", u"45", u"6", u"", u""},
             {}},
            {"remembered under another mark: the nested run fails",
             kSavedFreq1,
             u"1984.3",
             refused("MaskEdit1", {kRestoreResults[0], kRestoreResults[1], "set MaskEdit1 984,3", "guard MaskEdit1",
                                   "report '984,3' ist kein gültiger Gleitkommawert"}),
             {u"984,3", u"45", u"6", u"22,4626924712059", u"1,16392094021808"},
             {u"984,3", u"919,1", u"3,3", u"22,4626924712059", u"1,16392094021808"},
             u"."},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            LoadDecimalMark(row.mark);
            CalcState.SavedTexts = row.saved;
            RecordingWindow window(kShown);
            window.edit(row.field, row.typed);
            CHECK(Joined(window.log) == Joined(row.log));
            for (int position = 0; position < kWindowTextCount; ++position) {
                INFO(kFieldNames[position]);
                CHECK(window.texts[position] == row.after[position]);
            }
            CHECK_FALSE(window.warningShown);
            CHECK(CalcState.SavedTexts == row.saved);
        }
    }

    // What reaches the window's report, by class; nothing is shown or changed first.
    TEST_CASE_FIXTURE(CleanSlate, "the failures")
    {
        RememberInitialTexts();
        RecordingWindow window(kShown);
        window.texts[kSavedFreq1] = u"1,2,";
        CHECK_THROWS_AS(GuardRange(window, kSavedFreq1), EConvertError);
        window.texts[kSavedFreq1] = u"1E400";
        CHECK_THROWS_AS(GuardRange(window, kSavedFreq1), EOverflow);
        CHECK(window.log.empty());
    }

    // A click on Calculate waiting in the queue runs with the refused text
    // still in the field; the texts it remembers are what the restore brings.
    TEST_CASE_FIXTURE(CleanSlate, "a Calculate run by the dispatch")
    {
        RememberInitialTexts();
        RecordingWindow window(InitialTexts());
        bool clicked = false;
        window.onDispatch = [&] {
            if (std::exchange(clicked, true))
                return;
            Calculate(window);
        };
        window.edit(kSavedFreq1, u"1984,3");
        CHECK(clicked);
        CHECK(CalcState.SavedTexts[kSavedFreq1] == u"1984,3"s);
        for (int position = 0; position < kWindowTextCount; ++position) {
            INFO(kFieldNames[position]);
            CHECK(window.texts[position] == CalcState.SavedTexts[position]);
        }
        CHECK(window.texts[kSavedSelfCap] != u"22,4626924712059"s);
        // The restore changed nothing, so no field's guard ran again.
        CHECK(std::count(window.log.begin(), window.log.end(), "guard MaskEdit1") == 1);
        CHECK(window.log.back() == "drop keys");
    }
}
