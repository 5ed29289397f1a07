#include "widgets/input_field.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <limits>

namespace quelmar {

namespace {

// Keys that the line edit carries out as editing commands, whatever text
// the key event carries (Backspace has "\x08", Delete "\x7f" on X11).
bool IsEditingCommand(const QKeyEvent* event)
{
    constexpr auto kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->modifiers() & kCommandModifiers)
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
    case Qt::Key_Copy:
    case Qt::Key_Cut:
    case Qt::Key_Paste:
    case Qt::Key_Undo:
    case Qt::Key_Redo: return true;
    default: return event->text().isEmpty();
    }
}

Qt::Key KeyOf(QChar character)
{
    if (character == u',')
        return Qt::Key_Comma;
    if (character == u'.')
        return Qt::Key_Period;
    if (character >= u'0' && character <= u'9')
        return Qt::Key(Qt::Key_0 + (character.unicode() - u'0'));
    return Qt::Key_unknown;
}

}  // namespace

InputField::InputField(QWidget* parent) : NumberField(parent)
{
    // No length limit of our own: Qt's default would cut a long paste at 32767.
    setMaxLength(std::numeric_limits<int>::max());
}

QString InputField::filtered(const QString& text) const
{
    QString kept;
    kept.reserve(text.size());
    for (QChar character : text) {
        char16_t key = character.unicode();
        if (keyPressHook_)
            keyPressHook_(key);
        if (key != 0)
            kept.append(QChar(key));
    }
    return kept;
}

void InputField::keyPressEvent(QKeyEvent* event)
{
    if (IsEditingCommand(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString kept = filtered(event->text());
    if (kept == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (kept.isEmpty())
        return;
    // The keypad modifier is left out: the replaced key is a plain character.
    QKeyEvent replaced(event->type(), kept.size() == 1 ? KeyOf(kept.front()) : Qt::Key_unknown,
                       event->modifiers() & Qt::ShiftModifier, kept, event->isAutoRepeat());
    QLineEdit::keyPressEvent(&replaced);
}

void InputField::inputMethodEvent(QInputMethodEvent* event)
{
    const QString kept = filtered(event->commitString());
    if (kept == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
}

}  // namespace quelmar
