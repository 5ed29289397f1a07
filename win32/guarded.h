#pragma once

#include <string_view>
#include <utility>

#include "platform/guarded.h"

namespace quelmar {

// Shows a failure to the user: ends any mouse capture, then a modal error box
// with the report text in the window's language and the application's title,
// owned by the active window.
void ReportFailure(const Exception& failure);
// The same for a message already in the window's language (a refused sweep file).
void ReportFailureMessage(std::u16string_view message);

// Runs one handler. A failure ends the handler, is reported, and the
// invocation returns normally: no exception ever crosses a window procedure
// or DispatchMessageW, which real 64-bit Windows does not promise to unwind.
// Only the program's own failures are expected; the rest are a last net.
template <typename Handler>
void Guarded(Handler&& handler) noexcept
{
    RunGuarded(std::forward<Handler>(handler), [](const Exception& failure) { ReportFailure(failure); });
}

}  // namespace quelmar
