// A whole run of the program, started as main() starts it: closing the window
// ends it with exit code 0, and it leaves no file in the home or working folder.
// The window carries the coil icon.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "app/startup.h"

namespace {

// Written by the timer callback while the event loop runs and read by main() after RunApplication
// has returned; if the callback does not run it stays false, which counts as a failure.
bool iconLoaded = false;

// Called from the constructor of the application object through the registration below, because
// RunApplication creates that object itself. The timer fires only once an event loop runs.
void CloseMainWindowOnceShown()
{
    QTimer::singleShot(200, [] {
        iconLoaded = !QApplication::windowIcon().isNull();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
    });
}

QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    // Hidden entries must be listed, or a folder such as .config would go unnoticed. Directories
    // count too, so even an empty one is reported.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseMainWindowOnceShown)

int main(int argc, char* argv[])
{
    QTemporaryDir scratch;
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString work = scratch.filePath(QStringLiteral("work"));
    if (!scratch.isValid() || !QDir().mkpath(home) || !QDir().mkpath(work))
        return 2;
    // Set before the application exists. The XDG variables take precedence over HOME, so one left
    // set would lead the program's files past the folders searched below.
    qputenv("HOME", home.toLocal8Bit());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir::setCurrent(work);

    const int exitCode = quelmar::RunApplication(argc, argv);

    int failures = 0;
    if (exitCode != 0) {
        std::fprintf(stderr, "FAIL: exit code %d, expected 0\n", exitCode);
        ++failures;
    }
    if (!iconLoaded) {
        std::fprintf(stderr, "FAIL: no window icon\n");
        ++failures;
    }
    for (const QString& folder : {home, work}) {
        for (const QString& file : FilesBelow(folder)) {
            std::fprintf(stderr, "FAIL: the run wrote %s\n", qPrintable(file));
            ++failures;
        }
    }
    // The whole run counts as one test: three messages still print "0 passed, 1 failed".
    std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
    return failures == 0 ? 0 : 1;
}
