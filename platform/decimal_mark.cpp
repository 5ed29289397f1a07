#include "platform/decimal_mark.h"

namespace quelmar {

namespace {

constexpr char16_t kFallbackMark = u'.';

// Only the user-interface thread converts texts, so nothing is locked.
char16_t currentMark = kFallbackMark;

}  // namespace

char16_t DecimalMark() { return currentMark; }

void LoadDecimalMark(std::u16string_view separator)
{
    currentMark = separator.size() == 1 ? separator.front() : kFallbackMark;
}

}  // namespace quelmar
