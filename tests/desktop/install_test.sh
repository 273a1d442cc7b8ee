#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, checks what landed where, then starts the
# installed program as a user who cannot write the installation: it must run, and write no
# settings beside the executable.
# Usage: install_test.sh BUILD_DIR APP_ID ICON_NAME
set -euo pipefail
build="$1" app_id="$2" icon="$3"
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

tmp=$(mktemp -d)
manifest="$build/install_manifest.txt"
saved_manifest=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    # Installing writes the build's install manifest; keep the user's own for uninstalling.
    if [ -n "$saved_manifest" ]; then
        mv -f "$saved_manifest" "$manifest"
    else
        rm -f "$manifest"
    fi
    chmod -R u+w "$tmp" 2>/dev/null || true  # the non-root run made the prefix read-only
    rm -rf "$tmp"
}
trap cleanup EXIT
if [ -f "$manifest" ]; then
    saved_manifest="$tmp/manifest.saved"
    cp -p "$manifest" "$saved_manifest"
fi

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
    cat "$tmp/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
}

# Everything lands under the prefix.
while IFS= read -r file; do
    case "$file" in
    "$prefix"/*) ;;
    *) fail "installed outside the prefix: $file" ;;
    esac
done <"$manifest"

[ -x "$prefix/bin/pagewright" ] || fail "bin/pagewright is missing or not executable"
[ -f "$prefix/share/applications/$app_id.desktop" ] || fail "share/applications/$app_id.desktop is missing"
[ -f "$prefix/share/metainfo/$app_id.metainfo.xml" ] || fail "share/metainfo/$app_id.metainfo.xml is missing"
icons="$prefix/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/$icon.svg" 2>/dev/null || fail "no scalable $icon.svg in the hicolor theme"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 16 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/$icon.png"
    if [ ! -f "$png" ]; then
        fail "missing $png"
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
        fail "$png is $(png_size "$png"), not ${size}x${size}"
    fi
done
[ "$failed" = 0 ] || exit 1

# The user: nobody when we are root (root ignores permission bits), else ourselves with the
# installation made read-only.
home="$tmp/home"
mkdir -p "$home"
chmod 755 "$tmp"
run_as=()
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$home"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod -R a-w "$prefix"
fi
if "${run_as[@]}" test -w "$prefix/bin"; then
    echo "FAIL: the test user can write $prefix/bin, so the test proves nothing" >&2
    exit 1
fi

env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    "${run_as[@]}" sh -c 'mkdir -m 700 "$XDG_RUNTIME_DIR" && exec "$0"' "$prefix/bin/pagewright" \
    >"$tmp/program.log" 2>&1 &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
else
    wait "$pid" && status=0 || status=$?
    pid=""
    fail "the installed program ended within 2 seconds (exit status $status)"
fi
if [ -s "$tmp/program.log" ]; then
    echo "--- the program's output:"
    cat "$tmp/program.log"
fi

# Its settings go to the per-user file with the Settings dialog's first OK; an empty one made
# at start would hide defaults an administrator puts beside the executable later.
settings="$home/config/Pagewright/settings.txt"
[ ! -e "$prefix/bin/settings.txt" ] || fail "settings.txt was written beside the executable"
[ ! -e "$settings" ] || fail "an empty $settings was made at start"

[ "$failed" = 0 ] && echo "installed files complete; the installed program runs for an unprivileged user"
exit "$failed"
