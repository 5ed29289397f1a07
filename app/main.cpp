/*
 * Hands the command line to RunApplication and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char* argv[]) { return quelmar::RunApplication(argc, argv); }
