#include "widgets/number_field.h"

#include <QMouseEvent>

namespace quelmar {

void NumberField::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class also arms its triple-click timer.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

}  // namespace quelmar
