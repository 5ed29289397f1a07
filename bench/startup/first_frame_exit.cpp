// Linked into each start-up probe: ends the program right after the first frame
// of its top-level window has been painted and flushed, and prints when that
// was and how much processor time the process had used by then, so that the
// product and the toolkit's floor are timed the same way.
//
// A widget window paints nothing before it is exposed; its first paint event
// and the flush to the window system happen in one update request. A zero
// timer started from that paint event therefore runs after the flush.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

// The wall clock, in microseconds: the same clock as bash's EPOCHREALTIME,
// which the start-up script reads just before it starts the probe.
long long Microseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class FirstFrameExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                // Processor time counts every thread since the start, loader
                // included; a busy machine stretches it far less than wall time.
                std::printf("first_frame_us %lld cpu_us %lld\n", Microseconds(CLOCK_REALTIME),
                            Microseconds(CLOCK_PROCESS_CPUTIME_ID));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void InstallFirstFrameExit() { qApp->installEventFilter(new FirstFrameExit(qApp)); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstFrameExit)
