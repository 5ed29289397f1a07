#pragma once

namespace quelmar {

// Start-up, event loop and end: the whole life of the program.
// Gives the exit code, 0 once the main window is closed.
int RunApplication(int& argc, char** argv);

}  // namespace quelmar
