#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak resident memory (getrusage ru_maxrss) of one scenario in a fresh process, against the
# size of the file it works on.
#   scripts/bench-memory.sh [SCENARIO [MIB]]     (default: read-decode 50)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/bench.sh" --build-only
QT_QPA_PLATFORM=offscreen "$here/../build-bench/bench/pw_memory_probe" "${1:-read-decode}" "${2:-50}"
