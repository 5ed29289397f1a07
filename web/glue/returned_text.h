#pragma once

// A text the glue hands back to the page: it stays here until the next one,
// so the page copies it out at once.

#include <string>
#include <utility>

namespace quelmar {

inline const char16_t* Returned(std::u16string text, int* length)
{
    static std::u16string returned;
    returned = std::move(text);
    *length = int(returned.size());
    return returned.c_str();
}

}  // namespace quelmar
