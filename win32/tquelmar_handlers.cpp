#include "win32/tquelmar.h"

#include "input/key_filter.h"
#include "win32/guarded.h"
#include "win32/message_loop.h"
#include "win32/text.h"

namespace quelmar {

namespace {

using Change = void (TQuelmar::*)(HWND);
using KeyPress = void (TQuelmar::*)(HWND, char16_t&);
using Click = void (TQuelmar::*)(HWND);

// By the input field's SavedTexts position.
constexpr std::array<Change, 3> kChangeHandlers{&TQuelmar::MaskEdit1Change, &TQuelmar::MaskEdit2Change,
                                                &TQuelmar::MaskEdit3Change};
constexpr std::array<KeyPress, 3> kKeyPressHandlers{&TQuelmar::MaskEdit1KeyPress, &TQuelmar::MaskEdit2KeyPress,
                                                    &TQuelmar::MaskEdit3KeyPress};
// By the unit button's index in kUnitButtons.
constexpr std::array<Click, kUnitButtons.size()> kUnitClickHandlers{
    &TQuelmar::RB1Click, &TQuelmar::RB2Click, &TQuelmar::RB3Click, &TQuelmar::RB4Click, &TQuelmar::RB5Click,
    &TQuelmar::RB6Click, &TQuelmar::RB7Click, &TQuelmar::RB8Click, &TQuelmar::RB9Click};

}  // namespace

// BINDINGS

void TQuelmar::bindEvents()
{
    for (const ControlDescription& d : kControls) {
        if (d.kind != ControlKind::InputField)
            continue;
        const HWND field = control(d.id);
        const KeyPress handler = kKeyPressHandlers[*d.textPosition];
        KeyPressHook& hook = keyPressHooks_[*d.textPosition];
        // A character whose handler failed is dropped, as the handler did not finish with it.
        hook = [this, field, handler](char16_t& key) {
            const char16_t typed = key;
            key = 0;
            Guarded([&] {
                char16_t filtered = typed;
                (this->*handler)(field, filtered);
                key = filtered;
            });
        };
        SetKeyPressHook(field, &hook);
    }
    bound_ = true;
}

void TQuelmar::onCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const auto sender = reinterpret_cast<HWND>(lParam);
    // Enter with the focus on the button clicks it; anywhere else it does nothing.
    if (id == IDOK) {
        if (GetFocus() == control(Control::Button1))
            Guarded([this] { Button1Click(control(Control::Button1)); });
        return;
    }
    const std::optional<Control> which = ControlOfId(id);
    if (!bound_ || !which)
        return;
    const ControlDescription& d = Describe(*which);
    switch (d.kind) {
    case ControlKind::InputField:
        if (code == EN_CHANGE)
            Guarded([&] { (this->*kChangeHandlers[*d.textPosition])(sender); });
        break;
    case ControlKind::RadioButton: {
        // The button control reports a click on the checked button too, and
        // the arrival of the focus by keyboard as a click: the handler runs
        // only when a button becomes checked.
        int& checked = checkedUnits_[*d.unitButton / kUnitsPerGroup];
        if (code != BN_CLICKED || checked == *d.unitButton || !isUnitChecked(*d.unitButton))
            break;
        checked = *d.unitButton;
        Guarded([&] { (this->*kUnitClickHandlers[*d.unitButton])(sender); });
        break;
    }
    case ControlKind::PushButton:
        if (code == BN_CLICKED)
            Guarded([&] { Button1Click(sender); });
        // The focused button looks like the one Enter clicks, as in a dialog.
        else if (code == BN_SETFOCUS || code == BN_KILLFOCUS)
            SendMessageW(sender, BM_SETSTYLE, code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        break;
    default: break;
    }
}

// HANDLERS

void TQuelmar::Button1Click(HWND) { Calculate(*this); }

void TQuelmar::MaskEdit3Change(HWND) { GuardRange(*this, kSavedCapacitance); }
void TQuelmar::MaskEdit1Change(HWND) { GuardRange(*this, kSavedFreq1); }
void TQuelmar::MaskEdit2Change(HWND) { GuardRange(*this, kSavedFreq2); }

void TQuelmar::MaskEdit3KeyPress(HWND, char16_t& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit2KeyPress(HWND, char16_t& key) { FilterNumberKey(key); }
void TQuelmar::MaskEdit1KeyPress(HWND, char16_t& key) { FilterNumberKey(key); }

void TQuelmar::RB1Click(HWND) { SelectUnit(0); }
void TQuelmar::RB2Click(HWND) { SelectUnit(1); }
void TQuelmar::RB3Click(HWND) { SelectUnit(2); }
void TQuelmar::RB4Click(HWND) { SelectUnit(3); }
void TQuelmar::RB5Click(HWND) { SelectUnit(4); }
void TQuelmar::RB6Click(HWND) { SelectUnit(5); }
void TQuelmar::RB7Click(HWND) { SelectUnit(6); }
void TQuelmar::RB8Click(HWND) { SelectUnit(7); }
void TQuelmar::RB9Click(HWND) { SelectUnit(8); }

// THE WINDOW AS THE CORE SEES IT

bool TQuelmar::isUnitChecked(int button) const
{
    return SendMessageW(control(UnitButtonControl(button)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::u16string TQuelmar::text(SavedTextPosition field) const { return WindowText(control(FieldAt(field))); }

// A different text raises the field's change notice, and so runs its handler, inside this call.
void TQuelmar::setText(SavedTextPosition field, std::u16string_view text)
{
    SetWindowTextIfChanged(control(FieldAt(field)), text);
}

void TQuelmar::setCapUnitCaption(std::u16string_view caption) { setUnitCaption(Control::CLabel, caption); }

void TQuelmar::setIndUnitCaption(std::u16string_view caption) { setUnitCaption(Control::LLabel, caption); }

void TQuelmar::setUnitCaption(Control unitLabel, std::u16string_view caption)
{
    SetLabelCaption(control(unitLabel), caption);
    annotations_.setDescription(control(*Describe(unitLabel).unitOf), caption);
}

void TQuelmar::showWarning()
{
    ShowWindow(control(Control::Label6), SW_SHOW);
    AnnounceAlert(control(Control::Label6));
}

void TQuelmar::hideWarning() { ShowWindow(control(Control::Label6), SW_HIDE); }

void TQuelmar::pause(std::chrono::milliseconds duration) { Sleep(DWORD(duration.count())); }

void TQuelmar::dropQueuedKeyInput() { DropQueuedKeyInput(); }

}  // namespace quelmar
