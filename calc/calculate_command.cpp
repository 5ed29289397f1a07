// The Calculate command: reads the units and the three inputs, evaluates and
// scales both results, shows them, and remembers the window's texts.
#include <initializer_list>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "app/tquelmar.h"
#include "calc/calc_state.h"
#include "calc/coil_evaluation.h"
#include "calc/number_text.h"
#include "calc/range_scaling.h"
#include "platform/input_field.h"
#include "platform/label_caption.h"

namespace quelmar {

namespace {

// The buttons are looked at in order; each checked one stores its value.
void StoreCheckedFactor(double& factor, std::initializer_list<std::pair<const QRadioButton*, double>> buttons)
{
    for (const auto& [button, value] : buttons) {
        if (button->isChecked())
            factor = value;
    }
}

// Set while a Calculate runs. The capacitance scaling dispatches pending
// events, and a second Calculate run there would change the very fields the
// first one is still working on.
bool calculating = false;

}  // namespace

void TQuelmar::Button1Click(QObject*)
{
    if (calculating)
        return;
    const QScopedValueRollback<bool> running(calculating, true);

    StoreCheckedFactor(CalcState.Freq1Factor, {{RB1, kHertz}, {RB2, kKilohertz}, {RB3, kMegahertz}});
    StoreCheckedFactor(CalcState.Freq2Factor, {{RB4, kHertz}, {RB5, kKilohertz}, {RB6, kMegahertz}});
    CalcState.Omega1Sq = SquaredOmega(ReadNumberText(MaskEdit1->text()), CalcState.Freq1Factor);
    CalcState.Omega2Sq = SquaredOmega(ReadNumberText(MaskEdit2->text()), CalcState.Freq2Factor);
    EvaluateCapRatio();
    StoreCheckedFactor(CalcState.CapFactor, {{RB7, kPicofarad}, {RB8, kNanofarad}, {RB9, kMicrofarad}});
    EvaluateSelfCap(ReadNumberText(MaskEdit3->text()));

    SetCaption(CLabel, ScaleCapacitance());
    Edit1->setText(WriteNumberText(CalcState.CapScaled));
    EvaluateIndQuantity();
    SetCaption(LLabel, ScaleInductance());
    Edit2->setText(WriteNumberText(CalcState.IndScaled));

    // Read back from the controls: an input changed during the scaling's
    // dispatch is remembered as it now stands.
    CalcState.SavedTexts = {MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text(), Edit1->text(),
                            Edit2->text()};
}

}  // namespace quelmar
