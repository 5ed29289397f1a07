/*
 * Compares after rounding to binary64, so a text barely below 1000 can be refused.
 */
#include "input/range_rule.h"

#include "calc/number_text.h"
#include "platform/extended.h"

namespace quelmar {

bool IsRefusedInput(std::u16string_view text) { return StoreToDouble(ReadNumberText(text)) >= kInputLimit; }

}  // namespace quelmar
