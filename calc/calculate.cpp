#include "calc/calculate.h"

#include "calc/coil_evaluation.h"
#include "calc/number_text.h"
#include "calc/range_scaling.h"

namespace quelmar {

namespace {

// The group's buttons are looked at in order; each checked one stores its value.
void StoreCheckedFactor(const CalculateForm& form, int firstButton)
{
    for (int button = firstButton; button < firstButton + kUnitsPerGroup; ++button) {
        if (form.isUnitChecked(button))
            SelectUnit(button);
    }
}

// Set while a Calculate runs. The capacitance scaling dispatches pending
// events, and a second Calculate run there would change the very fields the
// first one is still working on.
bool calculating = false;

// Set for a scope; cleared again however the scope ends, a failure included.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

void Calculate(CalculateForm& form)
{
    if (calculating)
        return;
    const RunningFlag running(calculating);

    StoreCheckedFactor(form, kFreq1Units);
    StoreCheckedFactor(form, kFreq2Units);
    CalcState.Omega1Sq = SquaredOmega(ReadNumberText(form.text(kSavedFreq1)), CalcState.Freq1Factor);
    CalcState.Omega2Sq = SquaredOmega(ReadNumberText(form.text(kSavedFreq2)), CalcState.Freq2Factor);
    EvaluateCapRatio();
    StoreCheckedFactor(form, kCapUnits);
    EvaluateSelfCap(ReadNumberText(form.text(kSavedCapacitance)));

    form.setCapUnitCaption(ScaleCapacitance());
    form.setText(kSavedSelfCap, WriteNumberText(CalcState.CapScaled));
    EvaluateIndQuantity();
    form.setIndUnitCaption(ScaleInductance());
    form.setText(kSavedInductance, WriteNumberText(CalcState.IndScaled));

    // Read back from the form: an input changed during the scaling's
    // dispatch is remembered as it now stands.
    for (int position = 0; position < kWindowTextCount; ++position)
        CalcState.SavedTexts[position] = form.text(SavedTextPosition(position));
}

PlainForm::PlainForm(std::u16string_view freq1, int freq1Button, std::u16string_view freq2, int freq2Button,
                     std::u16string_view capacitance, int capacitanceButton)
{
    checked[kFreq1Units + freq1Button] = true;
    checked[kFreq2Units + freq2Button] = true;
    checked[kCapUnits + capacitanceButton] = true;
    texts[kSavedFreq1] = freq1;
    texts[kSavedFreq2] = freq2;
    texts[kSavedCapacitance] = capacitance;
}

}  // namespace quelmar
