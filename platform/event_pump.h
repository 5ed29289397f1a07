#pragma once

#include <functional>

namespace quelmar {

// The dispatch of pending window events. The calculation core knows no
// widget; the application installs the real dispatch, tests install a counter.
using EventPump = std::function<void()>;

// Installs the pump and gives back the one it replaces. An empty pump does nothing.
EventPump SetEventPump(EventPump pump);

// Takes and handles every pending window event, without waiting for new ones.
void DispatchPendingEvents();

}  // namespace quelmar
