#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a virtual X display and checks that the class X11 gives its window is
# the launcher's StartupWMClass, by which docks and task bars match the window to its launcher.
# Usage: window_class_test.sh PROGRAM DESKTOP_FILE
set -euo pipefail
program="$1" desktop="$2"
for tool in xvfb-run xwininfo xprop; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing (scripts/test.sh installs xvfb and x11-utils)" >&2
        exit 1
    }
done
expected=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$expected" ] || { echo "FAIL: $desktop has no StartupWMClass" >&2; exit 1; }

# A home of its own, so the run neither reads nor leaves the user's settings.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
unset QT_QPA_PLATFORM

# The first top-level window that has a class once the program is up; xprop reads it.
said=$(xvfb-run -a bash -c '
    "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 150); do
        id=$(xwininfo -root -tree | awk "/\": \\(\"/ { print \$1; exit }")
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] && xprop -id "$id" WM_CLASS
    kill "$pid"' _ "$program" || true)
# WM_CLASS(STRING) = "instance", "Class"
actual=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$said")
if [ "$actual" != "$expected" ]; then
    echo "FAIL: the window's class is '$actual' ($said), the launcher's StartupWMClass '$expected'" >&2
    exit 1
fi
echo "window class $actual matches the launcher"
