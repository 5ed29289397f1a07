#pragma once

#include <array>

#include <QString>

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
    virtual QString text(SavedTextPosition position) const = 0;
    // Only the two results (kSavedSelfCap, kSavedInductance) are written.
    virtual void setText(SavedTextPosition position, const QString& text) = 0;
    virtual void setCapUnitCaption(const QString& caption) = 0;
    virtual void setIndUnitCaption(const QString& caption) = 0;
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
    // The three inputs, each with the checked button of its group (0, 1 or 2).
    PlainForm(const QString& freq1, int freq1Unit, const QString& freq2, int freq2Unit, const QString& capacitance,
              int capUnit);

    bool isUnitChecked(int button) const override { return checked[button]; }
    QString text(SavedTextPosition position) const override { return texts[position]; }
    void setText(SavedTextPosition position, const QString& text) override { texts[position] = text; }
    void setCapUnitCaption(const QString& caption) override { capUnit = caption; }
    void setIndUnitCaption(const QString& caption) override { indUnit = caption; }

    std::array<bool, kUnitButtons.size()> checked = {};
    std::array<QString, kWindowTextCount> texts;
    QString capUnit;
    QString indUnit;
};

}  // namespace quelmar
