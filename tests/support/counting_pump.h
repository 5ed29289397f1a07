#pragma once

#include <functional>

#include "platform/event_pump.h"

namespace quelmar::testing {

// Installed for its lifetime in place of the window's event dispatch: counts
// the dispatches and runs `onDispatch` for each, as a window runs the handlers
// of the events waiting in its queue. onDispatch may hand on to the pump it
// replaced (previous()), to dispatch for real.
class CountingPump {
public:
    CountingPump();
    ~CountingPump();
    CountingPump(const CountingPump&) = delete;
    CountingPump& operator=(const CountingPump&) = delete;

    const EventPump& previous() const { return previous_; }

    int count = 0;
    std::function<void()> onDispatch;

private:
    EventPump previous_;
};

}  // namespace quelmar::testing
