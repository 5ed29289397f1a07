// The product's start-up, unchanged: the same call as the quelmar executable.
// first_frame_exit.cpp, linked in, ends it after the first frame.
#include "app/startup.h"

int main(int argc, char* argv[]) { return quelmar::RunApplication(argc, argv); }
