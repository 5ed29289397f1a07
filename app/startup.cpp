#include "app/startup.h"

#include "app/tquelmar.h"
#include "platform/application.h"
#include "platform/extended.h"

namespace quelmar {

int RunApplication(int& argc, char** argv)
{
    // Before anything computes: every digit shown depends on this mode.
    ResetFloatingPointUnit();
    Application application(argc, argv);
    TQuelmar window;
    window.show();
    return application.exec();
}

}  // namespace quelmar
