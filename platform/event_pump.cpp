#include "platform/event_pump.h"

#include <utility>

namespace quelmar {

namespace {
EventPump& InstalledPump()
{
    static EventPump pump;
    return pump;
}
}  // namespace

EventPump SetEventPump(EventPump pump) { return std::exchange(InstalledPump(), std::move(pump)); }

void DispatchPendingEvents()
{
    // A copy, so that a handler run by the dispatch may install another pump.
    const EventPump pump = InstalledPump();
    if (pump)
        pump();
}

}  // namespace quelmar
