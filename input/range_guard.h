#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "calc/calc_state.h"

namespace quelmar {

// How long the warning stands before the remembered texts come back. The
// user-interface thread is blocked meanwhile; keys typed then are dropped.
inline constexpr std::chrono::milliseconds kWarningPause{2000};

// What the range guard needs of a window. Fields are addressed by their
// position in SavedTexts: the three inputs and the two results.
class RangeGuardView {
public:
    virtual ~RangeGuardView() = default;

    virtual std::u16string text(SavedTextPosition field) const = 0;
    // A text different from the field's runs the field's change handler,
    // and with it this guard again, before or right after it returns.
    virtual void setText(SavedTextPosition field, std::u16string_view text) = 0;
    virtual void showWarning() = 0;
    virtual void hideWarning() = 0;
    // Blocks the user-interface thread: nothing is painted or handled.
    virtual void pause(std::chrono::milliseconds duration) = 0;
    // Handles every pending window event except key input, which is dropped.
    virtual void dropQueuedKeyInput() = 0;
};

// The range guard of one input field, run on every change of its text: a text
// whose number is refused (IsRefusedInput) shows the warning, dispatches the
// pending events so that it is painted, pauses for kWarningPause, hides it,
// and brings back the texts of the last Calculate: Edit1's, Edit2's and the
// field's own. A text that is no number fails (EConvertError) and stays.
void GuardRange(RangeGuardView& view, SavedTextPosition field);

// The same guard in its two halves, for a window that must not block its
// thread (a web page): the window waits WarningPause() in its own way,
// dropping the input made meanwhile, and then finishes. GuardRange is
// StartRangeGuard, the pause, FinishRangeGuard.
//   StartRangeGuard: judges the text; when it is refused, shows the warning,
//   dispatches the pending events and gives true. A text that is no number fails.
//   FinishRangeGuard: hides the warning and brings back the remembered texts.
bool StartRangeGuard(RangeGuardView& view, SavedTextPosition field);
void FinishRangeGuard(RangeGuardView& view, SavedTextPosition field);

// How long the warning stands: kWarningPause, unless a test shortened it.
std::chrono::milliseconds WarningPause();

// Test-only: shortens the pause that GuardRange asks for.
void SetWarningPauseForTesting(std::chrono::milliseconds pause);

}  // namespace quelmar
