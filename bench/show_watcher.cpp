#include "show_watcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace pw::bench {

namespace {

int64_t gMain = 0;
int64_t gApplication = 0;
int64_t gExposed = 0;

void finish() {
    const int64_t shown = monotonicNs();
    // On a busy machine the processor time is steadier than the elapsed time.
    timespec cpu{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("mark main %lld\nmark qapplication %lld\nmark exposed %lld\nmark shown %lld\n"
                "cpu shown %lld\n",
                static_cast<long long>(gMain), static_cast<long long>(gApplication),
                static_cast<long long>(gExposed), static_cast<long long>(shown),
                static_cast<long long>(int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec));
    std::fflush(stdout);
    // Leaving through the event loop would run the window's close handling; the probe's work
    // is done, so it stops here.
    ::_exit(0);
}

class ShowWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && gExposed == 0) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isTopLevel() && window->isExposed()) {
                gExposed = monotonicNs();
                // Runs once this expose, and the paint and flush it causes, are complete.
                QTimer::singleShot(0, &finish);
            }
        }
        return false;
    }
};

void installShowWatcher() {
    gApplication = monotonicNs();
    QCoreApplication::instance()->installEventFilter(new ShowWatcher(QCoreApplication::instance()));
}

Q_COREAPP_STARTUP_FUNCTION(installShowWatcher)

} // namespace

int64_t monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void markMain() {
    gMain = monotonicNs();
}

} // namespace pw::bench
