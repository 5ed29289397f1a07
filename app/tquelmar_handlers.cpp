// The window's handlers: each hands its event to the calculation core.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/range_guard.h"
#include "app/tquelmar.h"
#include "calc/calculate.h"
#include "input/key_filter.h"
#include "widgets/accessibility.h"
#include "widgets/input_field.h"

namespace quelmar {

namespace {

// The Calculate command's view of the window's controls.
class WindowForm : public CalculateForm {
public:
    explicit WindowForm(TQuelmar& window) : w_(window) {}

    bool isUnitChecked(int button) const override { return w_.unitButtons()[button]->isChecked(); }
    QString text(SavedTextPosition position) const override { return field(position)->text(); }
    void setText(SavedTextPosition position, const QString& text) override { field(position)->setText(text); }
    void setCapUnitCaption(const QString& caption) override { SetUnitCaption(w_.CLabel, w_.Edit1, caption); }
    void setIndUnitCaption(const QString& caption) override { SetUnitCaption(w_.LLabel, w_.Edit2, caption); }

private:
    QLineEdit* field(SavedTextPosition position) const
    {
        QLineEdit* const fields[kWindowTextCount] = {w_.MaskEdit1, w_.MaskEdit2, w_.MaskEdit3, w_.Edit1, w_.Edit2};
        return fields[position];
    }

    TQuelmar& w_;
};

}  // namespace

void TQuelmar::Button1Click(QObject*)
{
    WindowForm form(*this);
    Calculate(form);
}

void TQuelmar::MaskEdit1Change(QObject*) { GuardRange(*this, MaskEdit1, kSavedFreq1); }
void TQuelmar::MaskEdit2Change(QObject*) { GuardRange(*this, MaskEdit2, kSavedFreq2); }
void TQuelmar::MaskEdit3Change(QObject*) { GuardRange(*this, MaskEdit3, kSavedCapacitance); }

void TQuelmar::MaskEdit1KeyPress(QObject*, QChar& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit2KeyPress(QObject*, QChar& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit3KeyPress(QObject*, QChar& key) { FilterNumberKey(key); }

// Choosing a unit stores its factor at once; nothing is converted or
// recalculated until the next Calculate.
void TQuelmar::RB1Click(QObject*) { SelectUnit(0); }
void TQuelmar::RB2Click(QObject*) { SelectUnit(1); }
void TQuelmar::RB3Click(QObject*) { SelectUnit(2); }
void TQuelmar::RB4Click(QObject*) { SelectUnit(3); }
void TQuelmar::RB5Click(QObject*) { SelectUnit(4); }
void TQuelmar::RB6Click(QObject*) { SelectUnit(5); }
void TQuelmar::RB7Click(QObject*) { SelectUnit(6); }
void TQuelmar::RB8Click(QObject*) { SelectUnit(7); }
void TQuelmar::RB9Click(QObject*) { SelectUnit(8); }

}  // namespace quelmar
