// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping recovery copies costs: one typed character in a large text with the recovery
// controller watching the code window and without, in turns in the same window; and the
// writing of the copy itself, which happens at most once per delay while there are changes.

#include "bench_support.h"
#include "page_sizes.h"

#include "core/recovery/recovery_store.h"
#include "core/text/text_encoding.h"
#include "gui/code_window/code_window.h"
#include "gui/page_details/page_details_window.h"
#include "gui/recovery/recovery_controller.h"
#include "support/code_window_probe.h"
#include "support/recording_platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace pw::bench;

namespace {

struct Watched {
    explicit Watched(qsizetype mebibytes)
        : data(benchFolder() + QStringLiteral("/pw-recovery-XXXXXX")),
          page(desktop.platform(), pw::SettingsFiles(data.filePath(QStringLiteral("s")))),
          code(desktop.platform(), &page), place(data.path()),
          recovery(page, place, desktop.platform()) {
        code.setText(pw::decodeText(cachedSampleHtml(mebibytes * kMiB)));
        code.show();
        ok = QTest::qWaitForWindowExposed(&code);
        // As the page details window announces every code window it opens.
        Q_EMIT page.codeWindowOpened(&code);
    }
    QWidget* editor() { return pw::test::codeEditor(code); }

    QTemporaryDir data;
    pw::test::RecordingPlatform desktop;
    pw::PageDetailsWindow page;
    pw::CodeWindow code;
    pw::RecoveryPlace place;
    pw::RecoveryController recovery;
    bool ok = false;
};

void BM_TypeWithRecovery(benchmark::State& state) {
    Watched watched(state.range(0));
    double on = 0, off = 0;
    for (auto _ : state) {
        // Recovery off: nothing hears the code window's changes.
        watched.code.blockSignals(true);
        double start = nowSeconds();
        QTest::keyClick(watched.editor(), 'x');
        off += nowSeconds() - start;
        watched.code.blockSignals(false);
        start = nowSeconds();
        QTest::keyClick(watched.editor(), 'y');
        const double typed = nowSeconds() - start;
        on += typed;
        state.SetIterationTime(typed);
    }
    if (!watched.ok)
        state.SkipWithError("the code window was not shown");
    const double n = double(state.iterations());
    state.counters["off_us"] = off / n * 1e6;
    state.counters["on_over_off"] = on / off;
}
BENCHMARK(BM_TypeWithRecovery)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(50)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Unit(benchmark::kMicrosecond);

// The whole write, as the program's end makes it; "window_thread_ms" is the part the window's
// thread does when the timer fires (taking the windows' state), the rest runs on the writer's
// thread while typing goes on.
void BM_WriteRecoveryCopy(benchmark::State& state) {
    Watched watched(state.range(0));
    double windowThread = 0;
    for (auto _ : state) {
        double start = nowSeconds();
        const pw::RecoveryCopy copy = watched.recovery.currentCopy();
        windowThread += nowSeconds() - start;
        benchmark::DoNotOptimize(copy.code->text.size());
        start = nowSeconds();
        const bool written = watched.recovery.update();
        state.SetIterationTime(nowSeconds() - start);
        if (!written || !QFile::exists(watched.place.copyPath()))
            state.SkipWithError("no copy written");
    }
    state.counters["window_thread_ms"] = windowThread / double(state.iterations()) * 1e3;
}
BENCHMARK(BM_WriteRecoveryCopy)->Apply(overPageSizes)->MinTime(1.0)->Unit(benchmark::kMillisecond);

} // namespace
