/*
 * Hands the process over to RunApplication, whose result becomes the exit code.
 */
#include <windows.h>

#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    return quelmar::RunApplication(instance, showCommand);
}
