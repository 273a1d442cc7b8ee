// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

namespace pw::bench {

// The page sizes every size-dependent figure is taken at, timed by the benchmark itself so that
// untimed set-up and floors can share an iteration.
inline void overPageSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("MiB")->Arg(1)->Arg(10)->Arg(50)->UseManualTime();
}

} // namespace pw::bench
