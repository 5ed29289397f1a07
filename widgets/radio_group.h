#pragma once

#include <array>

#include <QObject>

class QRadioButton;

namespace quelmar {

// The keyboard behaviour of a group of three radio buttons: Right/Down and
// Left/Up move to the next/previous button in tab order, wrapping at the ends,
// and check it; the checked button is the group's only tab stop, so Tab and
// Shift+Tab enter the group there.
class RadioGroup : public QObject {
public:
    RadioGroup(std::array<QRadioButton*, 3> buttons, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFocus(QRadioButton* from, int direction);
    void updateTabStop();

    std::array<QRadioButton*, 3> buttons_;
};

}  // namespace quelmar
