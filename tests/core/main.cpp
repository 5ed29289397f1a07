// The core's tests, one program: run a single area with --test-suite=NAME.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "platform/decimal_mark.h"
#include "platform/extended.h"

int main(int argc, char** argv)
{
    // As the program starts: the unit in the program's mode, the mark a German window loads.
    quelmar::ResetFloatingPointUnit();
    quelmar::LoadDecimalMark(u",");
    doctest::Context context(argc, argv);
    return context.run();
}
