#pragma once

#include <functional>

#include "widgets/number_field.h"

namespace quelmar {

// A one-line edit field with a character hook: every character it receives,
// typed or committed by an input method, passes the hook before the field
// sees it. The hook may replace the character, or set it to 0 to drop it.
// Editing commands (Backspace, Delete, arrows, select-all, copy, cut, paste,
// undo, redo) and every key with Ctrl, Alt or Meta held are no characters and
// keep working; paste inserts the clipboard text unfiltered.
class InputField : public NumberField {
public:
    using KeyPressHook = std::function<void(char16_t& key)>;

    explicit InputField(QWidget* parent = nullptr);

    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }

    // The characters of `text` that the hook keeps, in order.
    QString filtered(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    KeyPressHook keyPressHook_;
};

}  // namespace quelmar
