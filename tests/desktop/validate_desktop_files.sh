#!/usr/bin/env bash
# Validates the launcher and the AppStream metainfo as software centres and desktop menus read
# them, and checks that they name the same program, launcher and icon.
# Usage: validate_desktop_files.sh DESKTOP_FILE METAINFO_FILE APP_ID ICON_NAME
set -euo pipefail
desktop="$1" metainfo="$2" app_id="$3" icon="$4"
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing (scripts/test.sh installs desktop-file-utils and appstream)" >&2
        exit 1
    }
done

# desktop-file-validate only fails on errors; its warnings and hints are faults here too.
if ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
    fail "desktop-file-validate $desktop:"$'\n'"$report"
fi
if ! appstreamcli validate --no-net --strict "$metainfo"; then
    fail "appstreamcli validate --no-net --strict $metainfo"
fi

key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(basename "$desktop")" = "$app_id.desktop" ] || fail "the launcher is not named $app_id.desktop"
[ "$(key Exec)" = pagewright ] || fail "Exec is '$(key Exec)', not the installed program 'pagewright'"
[ "$(key Icon)" = "$icon" ] || fail "Icon is '$(key Icon)', not the installed icon '$icon'"
[ "$(key Terminal)" = false ] || fail "Terminal is not false"
for category in Development WebDevelopment; do
    case ";$(key Categories)" in
    *";$category;"*) ;;
    *) fail "Categories '$(key Categories)' lack $category" ;;
    esac
done

grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q "<icon type=\"stock\">$icon</icon>" "$metainfo" || fail "the metainfo's icon is not $icon"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no default screenshot"

[ "$failed" = 0 ] && echo "launcher and metainfo valid and consistent"
exit "$failed"
