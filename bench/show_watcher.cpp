// SPDX-License-Identifier: GPL-3.0-or-later
#include "show_watcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace pw::bench {

namespace {

int64_t gMain = 0;
int64_t gApplication = 0;
int64_t gExposed = 0;
int64_t gPainted = 0;
bool gHandlingExpose = false;

void finish() {
    const int64_t shown = monotonicNs();
    // On a busy machine the processor time is steadier than the elapsed time.
    timespec cpu{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("mark main %lld\nmark qapplication %lld\nmark exposed %lld\nmark painted %lld\n"
                "mark shown %lld\ncpu shown %lld\nrss peak %lld\n",
                static_cast<long long>(gMain), static_cast<long long>(gApplication),
                static_cast<long long>(gExposed), static_cast<long long>(gPainted),
                static_cast<long long>(shown),
                static_cast<long long>(int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec),
                static_cast<long long>(usage.ru_maxrss));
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
        if (event->type() != QEvent::Expose || gExposed != 0 || gHandlingExpose)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isTopLevel() || !window->isExposed())
            return false;
        gExposed = monotonicNs();
        // The window handles its first expose here and now, painting and flushing its
        // content, so the moment it returns is the first paint.
        gHandlingExpose = true;
        QCoreApplication::sendEvent(watched, event);
        gHandlingExpose = false;
        gPainted = monotonicNs();
        // Runs once the event loop answers again after that paint.
        QTimer::singleShot(0, &finish);
        return true;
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
