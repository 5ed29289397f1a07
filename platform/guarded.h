#pragma once

#include <exception>
#include <new>
#include <string_view>
#include <utility>

#include "platform/failures.h"
#include "platform/language.h"
#include "platform/texts.h"

namespace quelmar {

// Runs one handler. A failure ends the handler and its message goes to
// `report`, which shows it (each window has its own box, and applies
// ReportText there); the invocation then returns normally, so no exception
// ever crosses a toolkit's frame, a window procedure or the browser's event
// loop. Only the program's own failures are expected; the rest are a last net.
template <typename Handler, typename Report>
void RunGuarded(Handler&& handler, Report&& report) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const Exception& failure) {
        report(std::u16string_view(failure.message()));
    } catch (const std::bad_alloc&) {
        report(Translate(text::kOutOfMemory));
    } catch (...) {
        report(Translate(text::kUnexpectedFailure));
    }
}

}  // namespace quelmar
