#pragma once

// A real main window for widget tests: shown and active on the offscreen
// platform, with failure reports collected instead of shown in a box. A test
// that expects a report takes it (takeReports); any report left at the end
// fails the test.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "app/tquelmar.h"
#include "calc/calc_state.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "text/language.h"
#include "widgets/application.h"
#include "widgets/qt_text.h"

namespace quelmar::testing {

// Makes `window` the active window at once, as a window system does; null
// leaves none active. Qt 6.5 and later deprecate this for programs, which ask
// the window system instead (QWidget::activateWindow); a test needs it now.
inline void SetActiveWindow(QWidget* window)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

class WindowFixture {
public:
    WindowFixture()
    {
        ResetFloatingPointUnit();
        CalcState = CalcStateRecord{};
        previousSink_ = SetFailureSink([this](const QString& text) { reports_ << text; });
        window = std::make_unique<TQuelmar>();
        window->show();
        SetActiveWindow(window.get());
        active = QTest::qWaitForWindowActive(window.get());
        // A box nobody expected would block the test: note it and close it.
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !expectModal) {
                reports_ << QStringLiteral("unexpected modal dialog: ") + modal->windowTitle();
                modal->close();
            }
        });
        watchdog_.start(100);
    }

    ~WindowFixture()
    {
        window.reset();
        SetFailureSink(std::move(previousSink_));
        if (!reports_.isEmpty())
            QTest::qFail(
                qPrintable(QStringLiteral("unexpected failure report: ") + reports_.join(QStringLiteral(" | "))),
                __FILE__, __LINE__);
    }

    // The reports so far, in order; they count as expected from then on.
    QStringList takeReports() { return std::exchange(reports_, {}); }

    std::unique_ptr<TQuelmar> window;
    bool active = false;
    bool expectModal = false;

private:
    QStringList reports_;
    QTimer watchdog_;
    FailureSink previousSink_;
};

// The window and Qt's own texts in one language while it lives, German again
// afterwards. Made before the window, as the program chooses before it builds one.
class LanguageScope {
public:
    explicit LanguageScope(const QString& language) { Switch(language.toStdString()); }
    ~LanguageScope() { Switch(std::string(kSourceLanguage)); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    static void Switch(const std::string& language)
    {
        SetLanguage(language);
        static_cast<Application*>(QCoreApplication::instance())->followLanguage();
    }
};

// The remembered texts, as the window's fields hold them.
inline std::array<QString, kWindowTextCount> SavedTextsShown()
{
    std::array<QString, kWindowTextCount> texts;
    for (int position = 0; position < kWindowTextCount; ++position)
        texts[position] = ToQString(CalcState.SavedTexts[position]);
    return texts;
}

// Runs a Qt Test object inside the program's own application object, so that
// fonts, style and event pump are those of the real program.
#define QUELMAR_WIDGET_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        quelmar::ResetFloatingPointUnit();                                                                             \
        quelmar::Application application(argc, argv);                                                                  \
        quelmar::LoadDecimalMark(u",");                                                                                \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

}  // namespace quelmar::testing
