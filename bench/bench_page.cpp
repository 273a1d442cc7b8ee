// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

// The page generator behind Create HTML, on eight filled-in details.
void BM_GeneratePage(benchmark::State& state) {
    const pw::PageDetails details = pw::bench::samplePageDetails();
    qsizetype length = 0;
    for (auto _ : state) {
        const QString page = pw::html::generatePage(details);
        benchmark::DoNotOptimize(page.constData());
        length = page.size();
    }
    state.counters["chars"] = double(length);
}
BENCHMARK(BM_GeneratePage)->Unit(benchmark::kMicrosecond);

} // namespace
