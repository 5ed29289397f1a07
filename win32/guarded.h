#pragma once

#include <string_view>
#include <utility>

#include "platform/guarded.h"

namespace quelmar {

// Shows a failure's message to the user: ends any mouse capture, then a modal
// error box with the report text and the application's title, owned by the
// active window.
void ReportFailure(std::u16string_view message);

// Runs one handler. A failure ends the handler, is reported, and the
// invocation returns normally: no exception ever crosses a window procedure
// or DispatchMessageW, which real 64-bit Windows does not promise to unwind.
// Only the program's own failures are expected; the rest are a last net.
template <typename Handler>
void Guarded(Handler&& handler) noexcept
{
    RunGuarded(std::forward<Handler>(handler), [](std::u16string_view message) { ReportFailure(message); });
}

}  // namespace quelmar
