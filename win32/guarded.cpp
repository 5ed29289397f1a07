#include "win32/guarded.h"

#include <windows.h>

#include "text/failure_text.h"
#include "text/language.h"
#include "win32/application.h"
#include "win32/text.h"

namespace quelmar {

void ReportFailure(const Exception& failure) { ReportFailureMessage(FailureMessage(failure, CurrentLanguage())); }

void ReportFailureMessage(std::u16string_view message)
{
    if (const HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    HWND owner = GetActiveWindow();
    if (!owner && MainWindow())
        owner = GetLastActivePopup(MainWindow());
    // The box disables its owner while it stands; the owner gets the
    // activation and its focus back when the box closes.
    MessageBoxW(owner, Wide(ReportText(message, CurrentLanguage())).c_str(), Wide(ApplicationTitle()).c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace quelmar
