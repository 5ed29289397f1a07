#include "widgets/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "widgets/label_caption.h"
#include "widgets/line_edit_accessible.h"

namespace quelmar {

namespace {

// AT-SPI's notification role, not its alert role: Orca 43 speaks a
// notification as soon as it shows, an alert only when it is a window.
class WarningAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit WarningAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return spoken(label());
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    static QString spoken(const QLabel* label)
    {
        return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
    }

    // The text interface carries the spoken text, so that it can travel in a
    // text event.

    QString text(int startOffset, int endOffset) const override
    {
        return spoken(label()).mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return spoken(label()).size(); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        return WholeTextRun(offset, characterCount(), startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        // The same hang as in line edits.
        if ((offset == -1 || offset >= characterCount()) && HangsAtEnd(boundary)) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* CreateInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLineEdit")) {
        // As Qt does: a spin box answers for its own line edit.
        if (object->objectName() == QLatin1String("qt_spinbox_lineedit"))
            return nullptr;
        return NewLineEditAccessible(static_cast<QLineEdit*>(object));
    }
    if (className == QLatin1String(WarningLabel::staticMetaObject.className()))
        return new WarningAccessible(static_cast<WarningLabel*>(object));
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() { QAccessible::installFactory(&CreateInterface); }

void WarningLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // Painted now: the thread that shows a warning blocks right after, and
    // under Wayland an update waits for the compositor's frame callback, which
    // a blocked thread never takes, so the warning would not show at all.
    repaint();
    // A text event carries its text to the client; the showing state that Qt
    // sends as well carries nothing.
    QAccessibleTextInsertEvent announcement(this, 0, WarningAccessible::spoken(this));
    QAccessible::updateAccessibility(&announcement);
}

void SetUnitCaption(QLabel* unit, QWidget* value, const QString& caption)
{
    SetCaption(unit, caption);
    value->setAccessibleDescription(caption);
}

}  // namespace quelmar
