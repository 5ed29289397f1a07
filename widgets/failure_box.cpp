#include "widgets/failure_box.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace quelmar {

namespace {

// A message box wraps its text at about this width (Qt's own soft limit).
constexpr int kMessageWidth = 500;
// The text area of a long message, before the screen limits it.
constexpr QSize kLongTextArea{480, 280};
// Room left on the screen for the window's frame and title bar.
constexpr QSize kFrameAllowance{48, 64};
// Breaking lines at word boundaries costs time that grows with the square of
// a word's length (Qt 6.4): a pasted run of 200 000 digits takes seconds to
// lay out each time the area is resized. Longer words are broken anywhere.
constexpr qsizetype kLongestWordWrapped = 1000;

QRect AvailableGeometry(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// A message box grows with its text and has no scroll bar. It wraps at word
// boundaries; a word wider than its usual width makes it as wide as the
// screen, frame not counted (Qt 6.4 on screens up to 1024 px). So a text is
// long when it cannot be wrapped at words to that width, or when it would
// take more than half the screen's height.
bool IsLongMessage(const QString& text, const QRect& available)
{
    const int width = std::min(kMessageWidth, available.width() / 2);
    const QRect needed =
        QFontMetrics(QApplication::font("QLabel")).boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, text);
    return needed.width() > width || needed.height() > available.height() / 2;
}

qsizetype LongestWord(const QString& text)
{
    qsizetype longest = 0, run = 0;
    for (QChar character : text) {
        run = character.isSpace() ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

std::unique_ptr<QDialog> MakeMessageBox(const QString& text, const QString& title, QWidget* parent)
{
    return std::make_unique<QMessageBox>(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
}

std::unique_ptr<QDialog> MakeLongMessageBox(const QString& text, const QString& title, QWidget* parent,
                                            const QRect& available)
{
    auto box = std::make_unique<QDialog>(parent);
    box->setWindowTitle(title);

    auto* icon = new QLabel(box.get());
    const int iconSize = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
    icon->setPixmap(
        box->style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box.get()).pixmap(iconSize, iconSize));

    auto* message = new QPlainTextEdit(box.get());
    message->setObjectName(QStringLiteral("failureText"));
    message->setReadOnly(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    message->setWordWrapMode(LongestWord(text) > kLongestWordWrapped ? QTextOption::WrapAnywhere
                                                                     : QTextOption::WrapAtWordBoundaryOrAnywhere);
    message->setPlainText(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    buttons->setCenterButtons(box->style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, box.get()));
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);

    auto* layout = new QGridLayout(box.get());
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(message, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);

    // The text area scrolls; the box never grows past the screen.
    const QSize limit = available.size() - kFrameAllowance;
    box->setMaximumSize(limit);
    const QSize wanted = layout->sizeHint() - message->sizeHint() + kLongTextArea;
    box->resize(wanted.boundedTo(limit));
    ok->setFocus(Qt::OtherFocusReason);
    return box;
}

}  // namespace

std::unique_ptr<QDialog> MakeFailureBox(const QString& text, const QString& title, QWidget* parent)
{
    const QRect available = AvailableGeometry(parent);
    if (!IsLongMessage(text, available))
        return MakeMessageBox(text, title, parent);
    return MakeLongMessageBox(text, title, parent, available);
}

}  // namespace quelmar
