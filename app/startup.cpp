#include "app/startup.h"

#include <QIcon>

#include "app/tquelmar.h"
#include "platform/extended.h"
#include "widgets/application.h"
#include "widgets/session_bus.h"

namespace quelmar {

namespace {

// Title bars and task switchers draw the window's icon small; the larger
// sizes come from the installed theme icon. Every size given here is decoded
// at start-up.
QIcon CoilIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1/quelmar.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

int RunApplication(int& argc, char** argv)
{
    // Before anything computes: every digit shown depends on this mode.
    ResetFloatingPointUnit();
    AvoidSessionBusAutolaunch();
    Application application(argc, argv);
    Application::setWindowIcon(CoilIcon());
    // Lets the desktop match the window to its launcher entry and icon.
    Application::setDesktopFileName(QStringLiteral("de.quelmar.quelmar"));
    TQuelmar window;
    window.show();
    return application.exec();
}

}  // namespace quelmar
