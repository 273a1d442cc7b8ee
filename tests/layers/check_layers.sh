#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source includes from a layer above its own: core may include core and Qt Core;
# gui may include core and gui; app may include anything. Prints each offending include.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR}"
cd "$src"
status=0
check() {
    local layer="$1" pattern="$2"
    local found
    found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$layer" || true)
    if [ -n "$found" ]; then
        echo "Includes from above the $layer layer:"
        echo "$found"
        status=1
    fi
}
check core 'gui/|app/|Qt(Gui|Widgets|PrintSupport|Test)/'
check gui 'app/|QtTest/|QTest|QSignalSpy'
[ "$status" -eq 0 ] && echo "Every include stays in its layer or goes down."
exit "$status"
