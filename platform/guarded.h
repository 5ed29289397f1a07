#pragma once

#include <exception>
#include <new>
#include <utility>

#include "platform/failures.h"

namespace quelmar {

// Runs one handler. A failure ends the handler and goes to `report`, which
// puts it into words and shows it (each window has its own box); the
// invocation then returns normally, so no exception ever crosses a toolkit's
// frame, a window procedure or the browser's event loop. Only the program's
// own failures are expected; the rest are a last net.
template <typename Handler, typename Report>
void RunGuarded(Handler&& handler, Report&& report) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const Exception& failure) {
        report(failure);
    } catch (const std::bad_alloc&) {
        report(Exception(FailureKind::kOutOfMemory));
    } catch (...) {
        report(Exception(FailureKind::kUnexpected));
    }
}

}  // namespace quelmar
