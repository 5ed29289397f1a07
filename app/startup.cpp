#include "app/startup.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <QIcon>

#include "app/tquelmar.h"
#include "platform/extended.h"
#include "text/language.h"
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

// The numeric locale, and with it the decimal mark, is not a language.
void ChooseStartLanguage(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::vector<std::string> user = GettextLanguages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                           std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    SetLanguage(WindowLanguage(LanguageArgument(arguments), user));
}

}  // namespace

int RunApplication(int& argc, char** argv)
{
    // Before anything computes: every digit shown depends on this mode.
    ResetFloatingPointUnit();
    AvoidSessionBusAutolaunch();
    // Before the application loads Qt's own texts and the window is laid out.
    ChooseStartLanguage(argc, argv);
    Application application(argc, argv);
    Application::setWindowIcon(CoilIcon());
    // Lets the desktop match the window to its launcher entry and icon.
    Application::setDesktopFileName(QStringLiteral("de.quelmar.quelmar"));
    TQuelmar window;
    window.show();
    return application.exec();
}

}  // namespace quelmar
