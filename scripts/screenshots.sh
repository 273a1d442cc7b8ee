#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the README's screenshots (docs/screenshots/*.png): builds the screenshot tool and
# runs it on a virtual display, where the windows look as on a plain X11 desktop.
#   scripts/screenshots.sh [FOLDER [POINTS]]   POINTS: the desktop font's size, e.g. 14
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pw_install_missing "${PW_PACKAGES[@]}"  # xvfb and xauth among them
dir="$ROOT/build-run"
PW_BUILD_TYPE=RelWithDebInfo pw_build "$dir" -DPW_BUILD_TESTS=OFF
cmake --build "$dir" --target pagewright_screenshots
out="${1:-$ROOT/docs/screenshots}"
mkdir -p "$out"
# 96 dots per inch, as on most desktops, so the twips layout gives the usual pixel sizes.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" \
    "$dir/tools/screenshots/pagewright_screenshots" "$out" ${2:+"$2"}
