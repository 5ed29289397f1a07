// The range guard: every change of an input field is read as a number; one of
// 1000 or more is refused and the texts of the last Calculate come back.
#include "input/range_guard.h"

#include <QLabel>
#include <QThread>

#include "app/tquelmar.h"
#include "calc/calc_state.h"
#include "calc/number_text.h"
#include "platform/event_pump.h"
#include "platform/extended.h"
#include "platform/input_field.h"

namespace quelmar {

namespace {

std::chrono::milliseconds warningPause = kWarningPause;

void GuardRange(TQuelmar& window, QLineEdit* field, SavedTextPosition position)
{
    // A text that is no number fails here and stays in the field; a number
    // beyond the binary64 range fails on the store.
    const double value = StoreToDouble(ReadNumberText(field->text()));
    if (value < kInputLimit)
        return;

    window.Label6->show();
    // So that the warning is painted before the thread blocks.
    DispatchPendingEvents();
    QThread::msleep(static_cast<unsigned long>(warningPause.count()));
    window.Label6->hide();

    // Copies: the restore runs this guard again before it returns.
    const auto saved = CalcState.SavedTexts;
    window.Edit1->setText(saved[kSavedSelfCap]);
    window.Edit2->setText(saved[kSavedInductance]);
    field->setText(saved[position]);
}

}  // namespace

void SetWarningPauseForTesting(std::chrono::milliseconds pause)
{
    warningPause = pause;
}

void TQuelmar::MaskEdit1Change(QObject*) { GuardRange(*this, MaskEdit1, kSavedFreq1); }
void TQuelmar::MaskEdit2Change(QObject*) { GuardRange(*this, MaskEdit2, kSavedFreq2); }
void TQuelmar::MaskEdit3Change(QObject*) { GuardRange(*this, MaskEdit3, kSavedCapacitance); }

}  // namespace quelmar
