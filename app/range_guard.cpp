#include "app/range_guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QThread>

#include "app/tquelmar.h"
#include "input/range_rule.h"
#include "platform/event_pump.h"
#include "widgets/queued_input.h"

namespace quelmar {

namespace {
std::chrono::milliseconds warningPause = kWarningPause;
}  // namespace

void GuardRange(TQuelmar& window, QLineEdit* field, SavedTextPosition position)
{
    // A text that is no number fails here and stays in the field.
    if (!IsRefusedInput(field->text()))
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
    // Keys typed during the pause would land in the restored text, giving a
    // value nobody typed. Other input (a click on Calculate, say) is handled
    // now, after the restore, as it would be after the guard.
    DiscardQueuedKeyInput();
}

void SetWarningPauseForTesting(std::chrono::milliseconds pause) { warningPause = pause; }

}  // namespace quelmar
