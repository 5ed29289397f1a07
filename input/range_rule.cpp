#include "input/range_rule.h"

#include "calc/number_text.h"
#include "platform/extended.h"

namespace quelmar {

bool IsRefusedInput(const QString& text) { return StoreToDouble(ReadNumberText(text)) >= kInputLimit; }

}  // namespace quelmar
