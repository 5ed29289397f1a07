#pragma once

// Texts for the failure reports of the fuzz targets: the printers every test
// program shares. They name no type of the core, so the differential target,
// which links it twice, uses them too.

#include "tests/support/printers.h"

namespace quelmar::fuzz {

using testing::Bits;
using testing::Hex;
using testing::Utf8;

}  // namespace quelmar::fuzz
