/*
 * Rewrites one typed character in place for number entry.
 */
#include "input/key_filter.h"

#include "platform/decimal_mark.h"

namespace quelmar {

void FilterNumberKey(char16_t& key)
{
    const char16_t mark = DecimalMark();
    // The last test keeps a mark that is neither comma nor point.
    if (key == u',' || key == u'.' || key == mark)
        key = mark;
    else if (key < u'0' || key > u'9')
        key = 0;
}

}  // namespace quelmar
