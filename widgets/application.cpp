#include "widgets/application.h"

#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <clocale>
#include <string>

#include "platform/application_title.h"
#include "platform/decimal_mark.h"
#include "platform/event_pump.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "widgets/accessibility.h"
#include "widgets/control_font.h"
#include "widgets/failure_box.h"
#include "widgets/modal_box.h"
#include "widgets/qt_text.h"
#include "widgets/window_style.h"

namespace quelmar {

namespace {

QString& StoredTitle()
{
    static QString title;
    return title;
}

FailureSink& InstalledSink()
{
    static FailureSink sink;
    return sink;
}

void ShowFailureBox(const QString& text)
{
    const QPointer<QWidget> owner = BoxOwner();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    {
        const std::unique_ptr<QDialog> box = MakeFailureBox(text, Application::title(), owner);
        QApplication::beep();  // the desktop's error sound, where it has one
        ExecAbove(*box, owner);
    }
    // The user goes on where the failure interrupted, whatever the window system does.
    if (owner) {
        owner->activateWindow();
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
}

// "Tahoma" is missing on a stock Debian; the free faces of fonts-wine have its
// metrics but sit in a folder fontconfig does not scan. Where they are absent
// too, the closest installed faces stand in: the narrower sans faces keep the
// labels clear of the fields, which the default sans face would overrun.
void ResolveWindowFonts()
{
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                                QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
    // The regular face only: no text of the window is bold Tahoma.
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFileInfo::exists(tahoma))
        QFontDatabase::addApplicationFont(tahoma);
}

// Qt's own texts (the fields' context menu, the failure box's button) in
// the window's language, so that a box never mixes two. Debian's
// qt6-translations-l10n holds the catalogues; without one, Qt's English.
std::unique_ptr<QTranslator> LoadQtTranslations()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QString::fromStdString(CurrentLanguageTag())), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

// Qt's own lower-case mapping, as the toolkit applies it everywhere else.
std::u16string QtLowerCase(std::u16string_view text) { return ToU16String(ToQString(text).toLower()); }

}  // namespace

// The decimal separator of the numeric locale (LC_ALL, LC_NUMERIC, LANG).
void LoadSystemDecimalMark() { LoadDecimalMark(ToU16String(QLocale::system().decimalPoint())); }

FailureSink SetFailureSink(FailureSink sink) { return std::exchange(InstalledSink(), std::move(sink)); }

void ReportFailure(const Exception& failure) { ReportFailureMessage(FailureMessage(failure, CurrentLanguage())); }

void ReportFailureMessage(std::u16string_view message)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString text = ToQString(ReportText(message, CurrentLanguage()));
    const FailureSink sink = InstalledSink();
    if (sink)
        sink(text);
    else
        ShowFailureBox(text);
}

namespace {

// HarfBuzz shapes every text in the language of LC_CTYPE as it finds it at
// its first shaping, and Noto Sans CJK then takes that language's glyph forms
// (locl): a Japanese locale would draw Chinese in Japanese forms and a Chinese
// one Japanese in Chinese forms. The window names its language's face, whose
// own forms are the right ones, so the first shaping happens under "C".
void ShapeWithoutTheLocalesLanguage()
{
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    QFontMetricsF(QApplication::font()).horizontalAdvance(QStringLiteral("Quelmar"));
    std::setlocale(LC_CTYPE, locale.c_str());
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    ShapeWithoutTheLocalesLanguage();
    StoredTitle() = ToQString(TitleFromFileName(ToU16String(applicationFilePath()), u'/', QtLowerCase));
    LoadSystemDecimalMark();
    ResolveWindowFonts();
    followLanguage();
    setStyle(new WindowStyle);
    SetEventPump([] { QCoreApplication::processEvents(); });
    InstallAccessibleInterfaces();
}

Application::~Application() { SetEventPump({}); }

QString Application::title() { return StoredTitle(); }

namespace {

// Qt's own texts (the failure box, the context menu) draw Han characters in
// the window language's forms too. The default font stays untouched where
// that language has none.
void FollowHanFace()
{
    static const QFont original = QApplication::font();
    static bool changed = false;
    const QFont font = WithHanFace(original);
    if (font == original && !changed)
        return;
    QApplication::setFont(font);
    changed = true;
}

}  // namespace

void Application::followLanguage()
{
    FollowHanFace();
    if (qtTexts_)
        QCoreApplication::removeTranslator(qtTexts_.get());
    qtTexts_ = LoadQtTranslations();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The last safety net: every binding is guarded already. A handler that
    // failed counts as having taken the event.
    bool handled = true;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        LoadSystemDecimalMark();
    return QApplication::event(event);
}

}  // namespace quelmar
