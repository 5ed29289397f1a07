#pragma once

#include <chrono>

#include "calc/calc_state.h"

class QLineEdit;

namespace quelmar {

class TQuelmar;

// How long the warning stands before the remembered texts come back. The
// user-interface thread is blocked meanwhile; keys typed then are dropped.
inline constexpr std::chrono::milliseconds kWarningPause{2000};

// The range guard of one input field: a text whose number is refused
// (IsRefusedInput) shows the warning for kWarningPause, then the texts of the
// last Calculate come back, the field's own from `position`.
void GuardRange(TQuelmar& window, QLineEdit* field, SavedTextPosition position);

// Test-only: shortens the pause so that tests need not wait.
void SetWarningPauseForTesting(std::chrono::milliseconds pause);

}  // namespace quelmar
