/*
 * Filters the buttons' key presses: an arrow key goes to moveFocus, which checks the neighbour,
 * and the toggled signal this raises moves the tab stop. A check made by mouse or by code ends in
 * the same step.
 */
#include "widgets/radio_group.h"

#include <algorithm>

#include <QKeyEvent>
#include <QRadioButton>

namespace quelmar {

RadioGroup::RadioGroup(std::array<QRadioButton*, 3> buttons, QObject* parent) : QObject(parent), buttons_(buttons)
{
    for (QRadioButton* button : buttons_) {
        button->installEventFilter(this);
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                updateTabStop();
        });
    }
    // A button checked before the connections were made sends no signal here, so the first tab
    // stop is set directly.
    updateTabStop();
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift is not listed, so Shift with an arrow key moves too.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down: moveFocus(static_cast<QRadioButton*>(watched), +1); return true;
    case Qt::Key_Left:
    case Qt::Key_Up: moveFocus(static_cast<QRadioButton*>(watched), -1); return true;
    default: return false;
    }
}

void RadioGroup::moveFocus(QRadioButton* from, int direction)
{
    const auto at = std::find(buttons_.begin(), buttons_.end(), from) - buttons_.begin();
    const int count = static_cast<int>(buttons_.size());
    // Adding count keeps a step left from the first button from going negative: (0 - 1 + 3) % 3 =
    // 2, the last.
    QRadioButton* target = buttons_[(at + direction + count) % count];
    target->setFocus(Qt::OtherFocusReason);
    target->setChecked(true);
}

void RadioGroup::updateTabStop()
{
    // Unchecked buttons still take the focus by mouse and arrow key.
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace quelmar
