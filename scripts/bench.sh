#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (installing what is missing) in Release into build-bench and runs them
# headless. Arguments go to Google Benchmark, e.g. --benchmark_filter=ReadAndDecode or
# --benchmark_repetitions=5. --build-only builds without running (CI does that).
# The file benchmarks write into the system's temporary folder; PW_BENCH_DIR chooses another
# (it must be on a disk, not tmpfs, for the sync figures to mean anything).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pw_install_missing "${PW_PACKAGES[@]}"
PW_BUILD_TYPE=Release pw_build "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release \
    -DPW_BUILD_BENCH=ON -DPW_BUILD_TESTS=OFF -DPW_WERROR="${PW_WERROR:-OFF}"
if [ "${1:-}" = --build-only ]; then
    exit 0
fi
export QT_QPA_PLATFORM=offscreen
"$ROOT/build-bench/bench/test_bench_support" -silent
exec "$ROOT/build-bench/bench/pw_bench" "$@"
