// The window's description as data: what both windows build from it must
// hold together (names, fields and their remembered texts, unit groups, the
// focus order, what a screen reader says, the alert), held against the
// window's written-down expectations, and its start state must be what a
// Calculate on it gives.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "form/announcement.h"
#include "form/window_description.h"
#include "platform/decimal_mark.h"
#include "tests/core/core_testing.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

// The far edges may touch: with a width of 100, left 10 and width 90 pass, while width 91 fails. A
// rectangle with no width or height fails wherever it lies.
bool Inside(const Rect& inner, int width, int height)
{
    return inner.left >= 0 && inner.top >= 0 && inner.width > 0 && inner.height > 0 &&
           inner.left + inner.width <= width && inner.top + inner.height <= height;
}

// Follows the order of kControls, which the panel case relies on for its left-to-right check. It
// selects by panel and not by kind, so a control of another kind on the panel comes back too and
// fails the caller's kind check. A control on no panel matches nothing.
std::vector<Control> RadioButtonsOf(Control panel)
{
    std::vector<Control> buttons;
    for (const ControlDescription& d : kControls) {
        if (d.panel == panel)
            buttons.push_back(d.id);
    }
    return buttons;
}

}  // namespace

// The fixture is constructed anew for each case. The decimal mark matters here: most expected
// texts carry a comma, while the start-state case ends with a full stop loaded, so a case that
// compares texts depends on the mark it starts with.
TEST_SUITE("core_window_description")
{
    // Windows find controls by name, and the description is indexed by Control.
    TEST_CASE_FIXTURE(CleanSlate, "every control stands at its own place under a name of its own")
    {
        std::set<std::string_view> names;
        for (int i = 0; i < kControlCount; ++i) {
            const ControlDescription& d = kControls[i];
            INFO(d.name);
            // A control inserted or moved in kControls without the same change in Control shifts
            // the indices, and the check fails from that place on.
            CHECK(int(d.id) == i);
            // The second half of insert's result is false for a name already present. The set
            // comparison below could not see such a duplicate, since a set keeps one of the two.
            CHECK(names.insert(d.name).second);
            CHECK(d.font != nullptr);
        }
        // The window's 26 controls, as its class declares them.
        const std::set<std::string_view> declared = {
            "MaskEdit1", "MaskEdit2", "MaskEdit3", "Edit1", "Edit2",   "Label1", "Label2", "Label3", "Label4",
            "Label5",    "Panel1",    "RB1",       "RB2",   "RB3",     "Panel2", "RB4",    "RB5",    "RB6",
            "Panel3",    "RB7",       "RB8",       "RB9",   "Button1", "Label6", "CLabel", "LLabel"};
        CHECK(names == declared);
        // Unit buttons count from 0 and their names from 1: button 0 is RB1, button 8 is RB9.
        for (int button = 0; button < int(kUnitButtons.size()); ++button) {
            INFO("unit button ", button);
            CHECK(Describe(UnitButtonControl(button)).name == "RB" + std::to_string(button + 1));
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "the five fields show the five remembered texts")
    {
        struct Row {
            SavedTextPosition position;
            std::string_view name;
            ControlKind kind;
            std::u16string shown;
        };
        const Row rows[] = {
            {kSavedFreq1, "MaskEdit1", ControlKind::InputField, u"984,3"},
            {kSavedFreq2, "MaskEdit2", ControlKind::InputField, u"919,1"},
            {kSavedCapacitance, "MaskEdit3", ControlKind::InputField, u"3,3"},
            {kSavedSelfCap, "Edit1", ControlKind::ResultField, u"22,4626924712059"},
            {kSavedInductance, "Edit2", ControlKind::ResultField, u"1,16392094021808"},
        };
        // The rows below look fields up by position, so they would miss a further control that
        // claims one. The count over the whole table catches it.
        int fields = 0;
        for (const ControlDescription& d : kControls)
            fields += d.textPosition ? 1 : 0;
        CHECK(fields == kWindowTextCount);
        for (const Row& row : rows) {
            INFO(row.name);
            // Goes from position to control to description, so a position tied to the wrong field
            // shows up as a wrong name.
            const ControlDescription& field = Describe(FieldAt(row.position));
            CHECK(field.name == row.name);
            CHECK(field.kind == row.kind);
            CHECK(InitialCaption(field.id) == row.shown);
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "each panel holds one unit group with one button checked")
    {
        // Names and captions are compared as joined strings with a blank after each entry, so one
        // comparison covers count, order and spelling. The expected strings need that last blank
        // too.
        struct Row {
            Control panel;
            std::string_view buttons;  // left to right
            std::u16string captions;
            std::string_view checked;
        };
        const Row rows[] = {
            {Control::Panel1, "RB1 RB2 RB3 ", u"Hz kHz MHz ", "RB2"},
            {Control::Panel2, "RB4 RB5 RB6 ", u"Hz kHz MHz ", "RB5"},
            {Control::Panel3, "RB7 RB8 RB9 ", u"pF nF uF ", "RB7"},
        };
        for (const Row& row : rows) {
            const ControlDescription& panel = Describe(row.panel);
            INFO(panel.name);
            CHECK(panel.kind == ControlKind::Panel);
            std::string names;
            std::u16string captions;
            // Collects all checked buttons instead of stopping at the first, so a group with none
            // or with two fails the same comparison.
            std::vector<std::string_view> checked;
            const std::vector<Control> buttons = RadioButtonsOf(panel.id);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const ControlDescription& button = Describe(buttons[i]);
                INFO(button.name);
                CHECK(button.kind == ControlKind::RadioButton);
                // A button's bounds count from its panel's corner, so just the panel's size goes
                // in, not its place on the window.
                CHECK(Inside(button.bounds, panel.bounds.width, panel.bounds.height));
                // Strictly increasing left edges tie the table's order to what the eye sees; two
                // buttons at the same left edge fail. The first has no neighbour to compare with.
                if (i > 0)
                    CHECK(button.bounds.left > Describe(buttons[i - 1]).bounds.left);
                names += std::string(button.name) + " ";
                captions += InitialCaption(button.id) + u" ";
                if (button.checked)
                    checked.push_back(button.name);
            }
            CHECK(names == row.buttons);
            CHECK(captions == row.captions);
            CHECK(checked == std::vector<std::string_view>{row.checked});
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "every control on the window lies inside it")
    {
        for (const ControlDescription& d : kControls) {
            // Bounds on a panel are relative to that panel and mean nothing against the window's
            // size; the panel case checks them.
            if (d.panel)
                continue;
            INFO(d.name);
            CHECK(Inside(d.bounds, kMainWindow.clientWidth, kMainWindow.clientHeight));
        }
    }

    // The start texts, units and checked buttons each stand once; together
    // they must be what a Calculate on the start state shows.
    TEST_CASE_FIXTURE(CleanSlate, "the start state is what a Calculate on it shows")
    {
        for (std::u16string_view mark : {u",", u"."}) {
            INFO(Utf8(mark));
            // The mark must be loaded before the form is filled, because InitialCaption writes its
            // numbers with the mark in force.
            LoadDecimalMark(mark);
            PlainForm form(InitialCaption(Control::MaskEdit1), 0, InitialCaption(Control::MaskEdit2), 0,
                           InitialCaption(Control::MaskEdit3), 0);
            // Clears what the constructor set, so that the units come from the description's
            // checked buttons alone.
            form.checked = {};
            for (const ControlDescription& d : kControls) {
                if (d.unitButton)
                    form.checked[*d.unitButton] = d.checked;
            }
            Calculate(form);
            // The start numbers fit together: 3,3 · 919,1² / (984,3² − 919,1²) is about 22,4627,
            // the self-capacitance in pF for an external one of 3,3 pF.
            CHECK(form.texts[kSavedSelfCap] == InitialCaption(Control::Edit1));
            CHECK(form.texts[kSavedInductance] == InitialCaption(Control::Edit2));
            CHECK(form.capUnitCaption == InitialCaption(Control::CLabel));
            CHECK(form.indUnitCaption == InitialCaption(Control::LLabel));
        }
        // Loaded again so that this check does not hang on which mark the loop tried last.
        LoadDecimalMark(u".");
        CHECK(InitialCaption(Control::MaskEdit1) == u"984.3"s);
    }

    TEST_CASE_FIXTURE(CleanSlate, "the focus order")
    {
        std::string order;
        for (Control control : FocusOrder())
            order += std::string(Describe(control).name) + " ";
        CHECK(order == "MaskEdit1 MaskEdit2 MaskEdit3 Edit1 Edit2 RB1 RB2 RB3 RB4 RB5 RB6 RB7 RB8 RB9 Button1 ");
        // At start Tab visits each group's checked button only.
        std::string cycle;
        // Of the 15 controls in the order, the six unchecked radio buttons drop out and nine
        // remain.
        for (Control control : FocusOrder()) {
            const ControlDescription& d = Describe(control);
            if (d.kind != ControlKind::RadioButton || d.checked)
                cycle += std::string(d.name) + " ";
        }
        CHECK(cycle == "MaskEdit1 MaskEdit2 MaskEdit3 Edit1 Edit2 RB2 RB5 RB7 Button1 ");
    }

    // The warning is the window's one alert, hidden until an input is refused.
    TEST_CASE_FIXTURE(CleanSlate, "the alert")
    {
        // Both lists run over the whole table, so a second alert or a second hidden control fails
        // as well as a missing one.
        std::vector<std::string_view> alerts, hidden;
        for (const ControlDescription& d : kControls) {
            if (d.alert)
                alerts.push_back(d.name);
            if (!d.visible)
                hidden.push_back(d.name);
        }
        CHECK(alerts == std::vector<std::string_view>{"Label6"});
        CHECK(hidden == std::vector<std::string_view>{"Label6"});
        // Reading through the font pointer relies on each control having a font, which the first
        // case checks.
        CHECK(Describe(Control::Label6).font->colour == TextColour::Warning);
    }

    TEST_CASE_FIXTURE(CleanSlate, "what a screen reader says")
    {
        struct Row {
            Control control;
            std::u16string name;
        };
        const Row rows[] = {
            {Control::Label1, u"Resonanzfrequenz"},
            {Control::Label2, u"Resonanzfrequenz mit externer Kapazität"},
            {Control::MaskEdit1, u"Resonanzfrequenz"},
            {Control::Label4, u"Eigenkapazität"},
            {Control::RB2, u"kHz, Einheit der Resonanzfrequenz"},
            {Control::RB9, u"uF, Einheit der externen Kapazität"},
            {Control::Label6, u"Wert muss kleiner 1000 sein"},
            // Spoken by their captions, which CLabel's and LLabel's change.
            {Control::Button1, u""},
            {Control::CLabel, u""},
        };
        for (const Row& row : rows) {
            INFO(Describe(row.control).name);
            CHECK(AccessibleName(row.control) == row.name);
        }
        // Everything the focus reaches is named, by a name of its own or its caption.
        for (Control control : FocusOrder()) {
            INFO(Describe(control).name);
            // The inner parentheses are needed: doctest takes a CHECK's expression apart and does
            // not accept a bare || in it.
            CHECK((!AccessibleName(control).empty() || !Describe(control).caption.empty()));
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "what a completed Calculate announces")
    {
        // The values arrive as finished texts and are spoken unchanged, self-capacitance first,
        // each with its unit after one blank.
        CHECK(ResultAnnouncement(u"22,4626924712059", u"pF", u"1,16392094021808", u"mH") ==
              u"Eigenkapazität 22,4626924712059 pF, Induktivität 1,16392094021808 mH");
        // A result off the ladder has no unit, and no blank stands for it.
        CHECK(ResultAnnouncement(u"680,687650642602", u"", u"38,4093910271965", u"H") ==
              u"Eigenkapazität 680,687650642602, Induktivität 38,4093910271965 H");
    }
}
