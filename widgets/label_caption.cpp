#include "widgets/label_caption.h"

#include <QLabel>

namespace quelmar {

void SetCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    // The line height, not the ink height, so that no descender is cut.
    label->resize(label->sizeHint().width(), label->fontMetrics().height());
}

}  // namespace quelmar
