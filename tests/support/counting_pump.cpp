/*
 * Puts a counting pump in place on construction, keeps the one SetEventPump returns and reinstalls
 * that on destruction.
 */
#include "tests/support/counting_pump.h"

#include <utility>

namespace quelmar::testing {

CountingPump::CountingPump()
    : previous_(SetEventPump([this] {
          ++count;
          if (onDispatch)
              onDispatch();
      }))
{
}

CountingPump::~CountingPump() { SetEventPump(std::move(previous_)); }

}  // namespace quelmar::testing
