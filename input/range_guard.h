#pragma once

#include <chrono>

namespace quelmar {

// An input of this value or more is refused, whatever its unit.
inline constexpr double kInputLimit = 1000.0;

// How long the warning stands before the remembered texts come back. The
// user-interface thread is blocked meanwhile; keys typed then wait in the queue.
inline constexpr std::chrono::milliseconds kWarningPause{2000};

// Test-only: shortens the pause so that tests need not wait.
void SetWarningPauseForTesting(std::chrono::milliseconds pause);

}  // namespace quelmar
