#pragma once

#include <string>

#include <windows.h>

namespace quelmar {

// Start-up, event loop and end: the whole life of the program. Gives the
// exit code, 0 once the main window is closed.
int RunApplication(HINSTANCE instance, int showCommand);

// The title of every failure box: from the module file name, with Windows'
// own lower-case mapping. Derived once, at start.
const std::u16string& ApplicationTitle();

// The main window, once it exists; it owns failure boxes when nothing is active.
HWND MainWindow();

// Hands the decimal separator of the user's regional settings to the core:
// at start and whenever the settings change.
void LoadRegionalDecimalMark();

}  // namespace quelmar
