#include "app/tquelmar.h"

namespace quelmar {

void TQuelmar::Button1Click(QObject*) {}

}  // namespace quelmar
