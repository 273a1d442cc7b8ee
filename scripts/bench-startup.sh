#!/usr/bin/env bash
# Start-up time as a whole process, from spawn until the page details window is shown, with a
# bare Qt window as the floor (and one showing a line of text, which starts the font system):
# offscreen, then under Xvfb. Median of RUNS runs (default 20).
#   scripts/bench-startup.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="$here/../build-bench/bench"

# A desktop session provides a private runtime folder; without one Qt warns on every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

time_both() {
    "$bin/pw_startup_timer" --runs "$runs" --label "bare Qt window, $1" -- "$bin/pw_startup_bare"
    "$bin/pw_startup_timer" --runs "$runs" --label "bare Qt window with a label, $1" -- \
        "$bin/pw_startup_bare" --label
    "$bin/pw_startup_timer" --runs "$runs" --label "Pagewright, $1" -- "$bin/pw_startup_probe"
}

if [ "${1:-}" = --under-xvfb ]; then
    runs="$2"
    QT_QPA_PLATFORM=xcb time_both Xvfb
    exit 0
fi

runs="${1:-20}"
bash "$here/bench.sh" --build-only
QT_QPA_PLATFORM=offscreen time_both offscreen
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --under-xvfb "$runs"
