#include "input/range_guard.h"

#include "input/range_rule.h"
#include "platform/event_pump.h"

namespace quelmar {

namespace {
std::chrono::milliseconds warningPause = kWarningPause;
}  // namespace

void GuardRange(RangeGuardView& view, SavedTextPosition field)
{
    if (!StartRangeGuard(view, field))
        return;
    view.pause(warningPause);
    FinishRangeGuard(view, field);
}

bool StartRangeGuard(RangeGuardView& view, SavedTextPosition field)
{
    // A text that is no number fails here and stays in the field.
    if (!IsRefusedInput(view.text(field)))
        return false;

    view.showWarning();
    // So that the warning is painted before the thread blocks.
    DispatchPendingEvents();
    return true;
}

void FinishRangeGuard(RangeGuardView& view, SavedTextPosition field)
{
    view.hideWarning();

    // Copies: the restore runs this guard again before it returns.
    const auto saved = CalcState.SavedTexts;
    view.setText(kSavedSelfCap, saved[kSavedSelfCap]);
    view.setText(kSavedInductance, saved[kSavedInductance]);
    view.setText(field, saved[field]);
    // Keys typed during the pause would land in the restored text, giving a
    // value nobody typed. Other input (a click on Calculate, say) is handled
    // now, after the restore, as it would be after the guard.
    view.dropQueuedKeyInput();
}

std::chrono::milliseconds WarningPause() { return warningPause; }

void SetWarningPauseForTesting(std::chrono::milliseconds pause) { warningPause = pause; }

}  // namespace quelmar
