/*
 * Answers a screen reader's questions about a line edit and carries out its edits. The interface
 * keeps no copy of the text: it reads the QLineEdit at the time of the call. The boundary queries
 * first turn away hidden text, then translate special offsets, and only then go to Qt's generic
 * code, which calls back into text(start, end) and characterCount(). The helpers for hanging
 * boundaries and attribute runs stand outside the class because the accessible for warning labels
 * uses them too.
 */
#include "widgets/line_edit_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace quelmar {

bool HangsAtEnd(QAccessible::TextBoundaryType boundary)
{
    return boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary;
}

// The text has no attributes, so the result is empty and only the range tells something. The end
// itself counts as inside: with length 5, offset 5 gives 0 to 5, while 6 or -1 gives -1 and -1.
QString WholeTextRun(int offset, int length, int* startOffset, int* endOffset)
{
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = length;
    return QString();
}

namespace {

// Qt's own interface for line edits is not exported, so it cannot be wrapped:
// this one gives the same answers from QLineEdit's public API, and Qt's
// generic text code answers every boundary query except the ones that hang.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // Whatever is connected to these signals is reported to clients as controlled by the
        // field.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        // A masked field gives one asterisk per character. With NoEcho the text stays empty here
        // and the base class answers.
        if (t == QAccessible::Value && edit()->echoMode() == QLineEdit::Normal)
            text = edit()->text();
        else if (t == QAccessible::Value && edit()->echoMode() != QLineEdit::NoEcho)
            text = QString(edit()->text().size(), QLatin1Char('*'));
        if (text.isEmpty())
            text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // A copy, because validate() may rewrite its argument; the rewritten text is what gets
        // set. Intermediate input is refused just like invalid input.
        QString accepted = text;
        int position = 0;
        if (edit()->validator() && edit()->validator()->validate(accepted, position) != QValidator::Acceptable)
            return;
        edit()->setText(accepted);
    }

    // Editable even when read-only, as Qt has it: clients read the read-only state.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = hidesText();
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The casts matter: with several base classes each interface sits at its own address, and
        // a void* made from plain this would point at the wrong one.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // TEXT

    QString text(int startOffset, int endOffset) const override
    {
        // A reversed range must stop here: offsets 3 and 2 would give mid() a length of -1, which
        // means the whole rest of the text.
        if (hidesText() || startOffset > endOffset)
            return QString();
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return edit()->text().size(); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        if (hidesText())
            return noText(startOffset, endOffset);
        // Resolved before the check, so that -1, or -2 with the cursor at the end, is caught too:
        // in "12.5" both become 4, the character count.
        offset = resolved(offset);
        if (offset >= characterCount() && HangsAtEnd(boundary))
            return noText(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        if (hidesText())
            return noText(startOffset, endOffset);
        return QAccessibleTextInterface::textBeforeOffset(resolved(offset), boundary, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        if (hidesText())
            return noText(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(resolved(offset), boundary, startOffset, endOffset);
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        return WholeTextRun(offset, characterCount(), startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        // Empty for hidden text and for an offset at or past the end, so one check covers both.
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return QRect();
        const QFontMetrics metrics(edit()->font());
        const QPoint at(metrics.horizontalAdvance(edit()->text().left(offset)), edit()->textMargins().top());
        return QRect(edit()->mapToGlobal(at), QSize(metrics.horizontalAdvance(character), metrics.height()));
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The line edit scrolls to show its cursor.
        edit()->setCursorPosition(endIndex);
        // The start goes last, so the cursor stays there. Moving it also drops any selection.
        edit()->setCursorPosition(startIndex);
    }

    // SELECTION: a line edit has at most one.

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // With ".5" selected in "12.5" the answer is 2 and 2 + 2 = 4. With nothing selected
        // selectionStart() is -1, and so are both offsets.
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + edit()->selectedText().size();
    }

    // Replaces an existing selection instead of adding a second one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a start and a length. A negative length selects leftwards: 5 and 2
        // become 5 and -3, with the cursor ending at 2.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // EDITING: an assistive tool's edit sets the whole text, as Qt's does.

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // Replacing 0 to 2 in "12.5" with "7" sets "7.5". setText() emits textChanged but not
        // textEdited, moves the cursor to the end and clears the undo history.
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    // True for each masked mode, PasswordEchoOnEdit and NoEcho included.
    bool hidesText() const { return edit()->echoMode() != QLineEdit::Normal; }

    // -2 stands for the cursor, -1 for the end of the text.
    int resolved(int offset) const
    {
        if (offset == -2)
            return cursorPosition();
        if (offset == -1)
            return characterCount();
        return offset;
    }

    static QString noText(int* startOffset, int* endOffset)
    {
        *startOffset = *endOffset = -1;
        return QString();
    }
};

}  // namespace

// The factory hands the new object to Qt, whose accessibility cache then owns and deletes it.
QAccessibleInterface* NewLineEditAccessible(QLineEdit* edit) { return new LineEditAccessible(edit); }

}  // namespace quelmar
