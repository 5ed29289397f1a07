#pragma once

#include <QLineEdit>

namespace quelmar {

// A one-line field that holds one number. A double-click selects the whole
// number: the line edit's word selection would stop at the decimal comma, and
// a copied half ("4626924712059" of "22,4626924712059") is a wrong value.
// Triple-click, drag and select-all work as in any line edit.
class NumberField : public QLineEdit {
public:
    explicit NumberField(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace quelmar
