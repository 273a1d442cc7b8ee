#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Pagewright and its tests (installing what is missing) and runs every test headless.
# PW_SANITIZE=1 builds into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pw_install_missing "${PW_PACKAGES[@]}"
dir="$ROOT/build"
opts=(-DPW_BUILD_TESTS=ON -DPW_WERROR="${PW_WERROR:-OFF}")
if [ "${PW_SANITIZE:-0}" = 1 ]; then
    dir="$ROOT/build-sanitize"
    opts+=(-DPW_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
pw_build "$dir" "${opts[@]}"
export QT_QPA_PLATFORM=offscreen
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" "$@"
