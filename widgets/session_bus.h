#pragma once

namespace quelmar {

// Qt connects to the D-Bus session bus at start-up (for the accessibility
// bridge, whether or not a screen reader runs). Where no session bus runs,
// libdbus then autolaunches one through dbus-launch, and that pair outlives
// the program. Where libdbus would find no bus (no DBUS_SESSION_BUS_ADDRESS,
// no $XDG_RUNTIME_DIR/bus), this points it at an address that leads nowhere,
// so that nothing is started. Call it before the application object exists.
void AvoidSessionBusAutolaunch();

}  // namespace quelmar
