#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz and runs each for a
# bounded time, starting from the committed seeds in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh                      every target, 60 s each
#   PW_FUZZ_SECONDS=600 scripts/fuzz.sh  a longer run
#   scripts/fuzz.sh decode_text          only the named targets
#
# New inputs that reach new code collect in build-fuzz/corpus/<target>/ (kept between runs);
# a crash leaves its input in build-fuzz/artifacts/<target>/ and fails the script. Copy such an
# input into fuzz/corpus/<target>/ once the fault is fixed: the ordinary test build replays
# every committed seed (ctest -R fuzz_seeds_).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pw_install_missing "${PW_PACKAGES[@]}" clang-14 libclang-rt-14-dev

seconds="${PW_FUZZ_SECONDS:-60}"
dir="$ROOT/build-fuzz"
PW_BUILD_TYPE=RelWithDebInfo pw_build "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DPW_FUZZ=ON \
    -DPW_BUILD_TESTS=OFF -DPW_WERROR=OFF

# Every target fuzz/CMakeLists.txt lists, unless some are named.
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for exe in "$dir"/fuzz/fuzz_*; do
        if [ -f "$exe" ] && [ -x "$exe" ]; then
            targets+=("${exe##*/fuzz_}")
        fi
    done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
summary=()
failed=0
for target in "${targets[@]}"; do
    exe="$dir/fuzz/fuzz_$target"
    seeds="$ROOT/fuzz/corpus/$target"
    work="$dir/corpus/$target"
    artifacts="$dir/artifacts/$target"
    log="$dir/fuzz_$target.log"
    if [ ! -x "$exe" ] || [ ! -d "$seeds" ]; then
        echo "fuzz.sh: no such target: $target" >&2
        exit 2
    fi
    mkdir -p "$work" "$artifacts"
    echo "== fuzzing $target for $seconds s"
    status=0
    "$exe" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1 ||
        status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    crashes=$(find "$artifacts" -type f | wc -l)
    grep -E '^(INFO: seed corpus|#[0-9]+ +DONE)' "$log" || true
    if [ "$status" -ne 0 ]; then
        failed=1
        tail -40 "$log"
        echo "fuzz.sh: $target failed; inputs kept in $artifacts" >&2
    fi
    summary+=("$(printf '%-18s %12s executions  exit %d  crash inputs kept: %d' \
        "$target" "${runs:-?}" "$status" "$crashes")")
done
echo "== fuzzing summary ($seconds s per target)"
printf '%s\n' "${summary[@]}"
exit "$failed"
