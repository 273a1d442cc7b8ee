#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG sizes of the program's icon from data/icons/pagewright.svg. The PNGs are
# committed, so this is needed only after the drawing changes.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pw_install_missing librsvg2-bin
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$ROOT/data/icons/pagewright.svg" \
        -o "$ROOT/data/icons/png/pagewright-$size.png"
done
