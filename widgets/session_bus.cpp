#include "widgets/session_bus.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace quelmar {

namespace {
constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address of an unknown kind: libdbus gives up at once.
constexpr char kNoBus[] = "disabled:";
}  // namespace

void AvoidSessionBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty(kAddressVariable))
        return;
    // Where a systemd user session keeps the bus, which libdbus tries next.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    qputenv(kAddressVariable, kNoBus);
}

}  // namespace quelmar
