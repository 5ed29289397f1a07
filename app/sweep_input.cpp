/*
 * Turns a sweep file into a unit choice and a number in a frequency field. An event filter on each
 * of the two fields catches a dropped file or Ctrl+O; both ways end in take(), which has
 * TakeSweepFile evaluate the bytes and then either reports the failure or drives the window's own
 * controls. The chooser behind Ctrl+O is one replaceable function shared by both fields.
 */
#include "app/sweep_input.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

#include "app/tquelmar.h"
#include "calc/calc_state.h"
#include "sweep/frequency_fill.h"
#include "text/language.h"
#include "text/texts.h"
#include "widgets/application.h"
#include "widgets/input_field.h"
#include "widgets/qt_text.h"
#include "widgets/result_announcement.h"

namespace quelmar {

namespace {

SweepFileChooser& Chooser()
{
    static SweepFileChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

// The one local file of a drop; empty for text, several files or remote ones.
QString DroppedFile(const QMimeData* data)
{
    // The count is tested before front(), which needs a non-empty list. Two files dropped together
    // give an empty name, so eventFilter leaves that drop to the line edit.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    return data->urls().front().toLocalFile();
}

// A QObject child of its field, so the filter is deleted with it.
class SweepInput : public QObject {
public:
    SweepInput(TQuelmar* window, InputField* field, int firstUnit)
        : QObject(field), window_(window), field_(field), firstUnit_(firstUnit)
    {
        field->setAcceptDrops(true);
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A file is ours; text still drops into the field as the line edit does it.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DroppedFile(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString file = DroppedFile(drop->mimeData());
            if (file.isEmpty())
                return false;
            drop->acceptProposedAction();
            Guarded([&] { take(file); });
            return true;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_O || key->modifiers() != Qt::ControlModifier)
                return false;
            // Accepting the ShortcutOverride makes Qt deliver Ctrl+O here as a key press instead
            // of triggering a shortcut. Only that KeyPress opens the dialog, so it opens once.
            key->accept();
            if (event->type() == QEvent::KeyPress)
                Guarded([&] { choose(); });
            return true;
        }
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    void choose()
    {
        // Qt takes the patterns from the parentheses after the name.
        const QString filter = ToQString(std::u16string(Translate(text::kSweepFilterName)) + u" (" +
                                         std::u16string(sweep::kSweepFilePatterns) + u")");
        const QString file = Chooser()(window_, ToQString(Translate(text::kSweepOpenTitle)), filter);
        if (!file.isEmpty())
            take(file);
    }

    void take(const QString& path)
    {
        QFile file(path);
        QByteArray bytes;
        // One byte past the limit is enough to refuse a larger file without reading it all.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(qint64(sweep::kMaxFileBytes) + 1);
        // A file that could not be opened arrives here as empty bytes; it has no error path of its
        // own.
        const sweep::SweepFileOutcome outcome =
            sweep::TakeSweepFile(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                 ToU16String(QFileInfo(path).fileName()), firstUnit_);
        // Returns before a control is touched, so unit and number stay as they were.
        if (!outcome.ok) {
            ReportFailureMessage(outcome.message);
            return;
        }
        // As the user would: the unit, then the number, each through its own handler.
        window_->unitButton(outcome.fill.unitButton)->setChecked(true);
        field_->setFocus(Qt::OtherFocusReason);
        // If the text changes, the field's range guard runs through textChanged before setText
        // returns.
        field_->setText(ToQString(outcome.fill.text));
        AnnounceResults(window_, outcome.announcement);
    }

    TQuelmar* window_;
    InputField* field_;
    int firstUnit_;
};

}  // namespace

// Gives back the chooser it replaces, so that a test can restore it.
SweepFileChooser SetSweepFileChooser(SweepFileChooser chooser) { return std::exchange(Chooser(), std::move(chooser)); }

// Needs the fields made and the language set, as the description is translated once, here. A
// second call for the same window would put a second filter on each field.
void InstallSweepInput(TQuelmar* window)
{
    const QString shortcut = ToQString(Translate(text::kSweepShortcut));
    window->MaskEdit1->setAccessibleDescription(shortcut);
    window->MaskEdit2->setAccessibleDescription(shortcut);
    new SweepInput(window, window->MaskEdit1, kFreq1Units);
    new SweepInput(window, window->MaskEdit2, kFreq2Units);
}

}  // namespace quelmar
