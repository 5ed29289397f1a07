#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/calc_state.h"

namespace quelmar {

// What the Calculate command reads from the window and shows in it. The window
// implements it over its controls; tests, the benchmark and the fuzzers use
// PlainForm below. Texts are addressed by their position in SavedTexts.
class CalculateForm {
public:
    virtual ~CalculateForm() = default;

    // Whether unit button `button` (0 for RB1 … 8 for RB9) is checked.
    virtual bool isUnitChecked(int button) const = 0;
    virtual std::u16string text(SavedTextPosition position) const = 0;
    // Only the two results (kSavedSelfCap, kSavedInductance) are written.
    virtual void setText(SavedTextPosition position, std::u16string_view text) = 0;
    virtual void setCapUnitCaption(std::u16string_view caption) = 0;
    virtual void setIndUnitCaption(std::u16string_view caption) = 0;
};

// The Calculate command on CalcState: stores the checked unit factors, reads
// the three inputs, evaluates and scales both results and shows them, the
// capacitance first (unit, then number) and then the inductance, and last
// remembers the form's five texts in SavedTexts.
//
// A failure ends it where it arises and propagates: a failure in the
// inductance leaves the capacitance shown and SavedTexts as it was. The
// capacitance scaling dispatches pending events; a Calculate started from
// there returns at once without touching anything.
void Calculate(CalculateForm& form);

// A form of plain values, for running the command without a window.
class PlainForm : public CalculateForm {
public:
    // The three inputs, each with the index of the checked button in its group (0, 1 or 2).
    PlainForm(std::u16string_view freq1, int freq1Button, std::u16string_view freq2, int freq2Button,
              std::u16string_view capacitance, int capacitanceButton);

    bool isUnitChecked(int button) const override { return checked[button]; }
    std::u16string text(SavedTextPosition position) const override { return texts[position]; }
    void setText(SavedTextPosition position, std::u16string_view text) override { texts[position] = text; }
    void setCapUnitCaption(std::u16string_view caption) override { capUnitCaption = caption; }
    void setIndUnitCaption(std::u16string_view caption) override { indUnitCaption = caption; }

    std::array<bool, kUnitButtons.size()> checked = {};
    std::array<std::u16string, kWindowTextCount> texts;
    std::u16string capUnitCaption;
    std::u16string indUnitCaption;
};

}  // namespace quelmar
