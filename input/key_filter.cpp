#include "input/key_filter.h"

#include "app/tquelmar.h"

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

void TQuelmar::MaskEdit1KeyPress(QObject*, QChar& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit2KeyPress(QObject*, QChar& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit3KeyPress(QObject*, QChar& key) { FilterNumberKey(key); }

}  // namespace quelmar
