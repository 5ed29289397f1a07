#include "widgets/queued_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace quelmar {

namespace {

class KeyInputSink : public QObject {
public:
    KeyInputSink() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeyInputSink() override { QCoreApplication::instance()->removeEventFilter(this); }

    int dropped() const { return dropped_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod: ++dropped_; return true;
        default: return false;
        }
    }

private:
    int dropped_ = 0;
};

}  // namespace

void DiscardQueuedKeyInput()
{
    if (!QCoreApplication::instance())
        return;
    KeyInputSink sink;
    // Under X11 (Qt 6.4, glib dispatcher) one pass reads the connection's
    // events and the next delivers them; go on while passes still drop keys.
    int droppedBefore = -1;
    for (int pass = 0; pass < 2 || sink.dropped() != droppedBefore; ++pass) {
        droppedBefore = sink.dropped();
        QCoreApplication::processEvents();
    }
}

}  // namespace quelmar
