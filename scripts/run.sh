#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Pagewright (installing what is missing) and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pw_install_missing "${PW_PACKAGES[@]}"
PW_BUILD_TYPE=RelWithDebInfo pw_build "$ROOT/build-run" -DPW_BUILD_TESTS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Pagewright is a desktop program and needs a display, but none is set (DISPLAY is empty)." >&2
    echo "Start it from a desktop session, or without one: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
exec "$ROOT/build-run/pagewright" "$@"
