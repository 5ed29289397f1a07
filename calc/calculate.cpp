#include "calc/calculate.h"

#include <QScopedValueRollback>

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

}  // namespace

void Calculate(CalculateForm& form)
{
    if (calculating)
        return;
    const QScopedValueRollback<bool> running(calculating, true);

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

PlainForm::PlainForm(const QString& freq1, int freq1Unit, const QString& freq2, int freq2Unit,
                     const QString& capacitance, int capUnit)
{
    checked[kFreq1Units + freq1Unit] = true;
    checked[kFreq2Units + freq2Unit] = true;
    checked[kCapUnits + capUnit] = true;
    texts[kSavedFreq1] = freq1;
    texts[kSavedFreq2] = freq2;
    texts[kSavedCapacitance] = capacitance;
}

}  // namespace quelmar
