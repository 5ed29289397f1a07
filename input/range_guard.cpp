#include "app/tquelmar.h"

namespace quelmar {

void TQuelmar::MaskEdit1Change(QObject*) {}
void TQuelmar::MaskEdit2Change(QObject*) {}
void TQuelmar::MaskEdit3Change(QObject*) {}

}  // namespace quelmar
