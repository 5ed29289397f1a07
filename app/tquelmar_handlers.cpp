// The window's handlers: each hands its event to the calculation core.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QThread>

#include "app/tquelmar.h"
#include "calc/calculate.h"
#include "form/announcement.h"
#include "input/key_filter.h"
#include "input/range_guard.h"
#include "widgets/accessibility.h"
#include "widgets/input_field.h"
#include "widgets/qt_text.h"
#include "widgets/queued_input.h"
#include "widgets/result_announcement.h"

namespace quelmar {

namespace {

// The Calculate command's view of the window's controls.
class WindowForm : public CalculateForm {
public:
    explicit WindowForm(TQuelmar& window) : w_(window) {}

    bool isUnitChecked(int button) const override { return w_.unitButton(button)->isChecked(); }
    std::u16string text(SavedTextPosition position) const override { return ToU16String(w_.field(position)->text()); }
    void setText(SavedTextPosition position, std::u16string_view text) override
    {
        w_.field(position)->setText(ToQString(text));
        showedResults_ = showedResults_ || position == kSavedInductance;
    }
    void setCapUnitCaption(std::u16string_view caption) override
    {
        SetUnitCaption(w_.CLabel, w_.Edit1, ToQString(caption));
    }
    void setIndUnitCaption(std::u16string_view caption) override
    {
        SetUnitCaption(w_.LLabel, w_.Edit2, ToQString(caption));
    }

    // Whether the command showed the inductance, the last result it shows; a
    // Calculate started while another runs shows nothing.
    bool showedResults() const { return showedResults_; }

private:
    TQuelmar& w_;
    bool showedResults_ = false;
};

// The range guard's view of the window.
class WindowGuardView : public RangeGuardView {
public:
    explicit WindowGuardView(TQuelmar& window) : w_(window) {}

    std::u16string text(SavedTextPosition field) const override { return ToU16String(w_.field(field)->text()); }
    void setText(SavedTextPosition field, std::u16string_view text) override
    {
        w_.field(field)->setText(ToQString(text));
    }
    void showWarning() override { w_.Label6->show(); }
    void hideWarning() override { w_.Label6->hide(); }
    void pause(std::chrono::milliseconds duration) override
    {
        QThread::msleep(static_cast<unsigned long>(duration.count()));
    }
    void dropQueuedKeyInput() override { DiscardQueuedKeyInput(); }

private:
    TQuelmar& w_;
};

void GuardField(TQuelmar& window, SavedTextPosition field)
{
    WindowGuardView view(window);
    GuardRange(view, field);
}

}  // namespace

void TQuelmar::Button1Click(QObject*)
{
    WindowForm form(*this);
    Calculate(form);
    // A failure ends this handler before: its box speaks instead.
    if (form.showedResults())
        AnnounceResults(this, ResultAnnouncement(ToU16String(Edit1->text()), ToU16String(CLabel->text()),
                                                 ToU16String(Edit2->text()), ToU16String(LLabel->text())));
}

void TQuelmar::MaskEdit1Change(QObject*) { GuardField(*this, kSavedFreq1); }
void TQuelmar::MaskEdit2Change(QObject*) { GuardField(*this, kSavedFreq2); }
void TQuelmar::MaskEdit3Change(QObject*) { GuardField(*this, kSavedCapacitance); }

void TQuelmar::MaskEdit1KeyPress(QObject*, char16_t& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit2KeyPress(QObject*, char16_t& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit3KeyPress(QObject*, char16_t& key) { FilterNumberKey(key); }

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
