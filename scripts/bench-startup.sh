#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and peak memory as whole processes, from spawn until the page details window is
# painted and until the event loop answers, with two floors run in turns with it: a bare
# QMainWindow of the same size showing one label (the reference: any window with text starts
# the font system) and the same window empty. Offscreen, then under Xvfb with a window
# manager (openbox), as on a desktop. Median of RUNS runs of each (default 20).
#   scripts/bench-startup.sh [RUNS]
# PW_STARTUP_BASELINE=PROBE adds another build's pw_startup_probe to the turns (e.g. the
# program before a change), so both are measured under the same load.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="$here/../build-bench/bench"

# A desktop session provides a private runtime folder; without one Qt warns on every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

in_turns() {
    local baseline=()
    if [ -n "${PW_STARTUP_BASELINE:-}" ]; then
        baseline=(::: "baseline, $1" "$PW_STARTUP_BASELINE")
    fi
    "$bin/pw_startup_timer" --runs "$runs" -- \
        "bare QMainWindow with a label, $1" "$bin/pw_startup_bare" --label ::: \
        "bare QMainWindow, $1" "$bin/pw_startup_bare" ::: \
        "Pagewright, $1" "$bin/pw_startup_probe" "${baseline[@]}"
}

if [ "${1:-}" = --under-xvfb ]; then
    runs="$2"
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1 # lets the window manager take the screen before the first window maps
    QT_QPA_PLATFORM=xcb in_turns "Xvfb + openbox"
    kill "$wm"
    exit 0
fi

runs="${1:-20}"
source "$here/common.sh"
pw_install_missing xvfb xauth openbox
bash "$here/bench.sh" --build-only
QT_QPA_PLATFORM=offscreen in_turns offscreen
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$0" --under-xvfb "$runs"
