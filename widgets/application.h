#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QString>

#include "platform/guarded.h"

class QTranslator;

namespace quelmar {

// Where failure reports go: the real one shows a modal critical message box.
// Tests install a sink that collects the texts instead.
using FailureSink = std::function<void(const QString& text)>;
FailureSink SetFailureSink(FailureSink sink);

// Ends the mouse capture and shows a failure to the user, in words of the
// window's language.
void ReportFailure(const Exception& failure);

// The same for a message already in the window's language (a refused sweep
// file): only the sentence end is added.
void ReportFailureMessage(std::u16string_view message);

// Loads the decimal mark from the user's numeric locale (QLocale::system(),
// which follows LC_ALL, LC_NUMERIC and LANG): at start and on every change.
//   LC_NUMERIC=de_DE.UTF-8 -> ','    LC_NUMERIC=en_US.UTF-8 -> '.'
void LoadSystemDecimalMark();

// Runs one handler. A failure ends the handler, is reported, and the
// invocation returns normally: no failure ever crosses a Qt frame.
template <typename Handler>
void Guarded(Handler&& handler) noexcept
{
    RunGuarded(std::forward<Handler>(handler), [](const Exception& failure) { ReportFailure(failure); });
}

// The application object: derives the title, installs the event pump for the
// calculation, makes the window's font faces resolve, loads Qt's translations
// for the language chosen before it and reports any failure that reaches the
// event loop.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static QString title();

    // Loads Qt's own texts for the current language (text/language.h):
    // at start, and again where a test changes the language.
    void followLanguage();

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // A change of the user's regional settings brings a new decimal mark.
    bool event(QEvent* event) override;

private:
    // Qt's own texts (context menus, the box's button) in the window's language.
    std::unique_ptr<QTranslator> qtTexts_;
};

}  // namespace quelmar
