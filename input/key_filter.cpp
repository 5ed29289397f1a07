#include "input/key_filter.h"

namespace quelmar {

void FilterNumberKey(QChar& key)
{
    const char16_t code = key.unicode();
    const bool kept = code == u',' || code == u'.' || (code >= u'0' && code <= u'9');
    if (!kept)
        key = QChar(0);
    else if (code == u'.')
        key = QChar(u',');
}

}  // namespace quelmar
