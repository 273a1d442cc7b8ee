#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the launcher and the AppStream metainfo as software centres and desktop menus read
# them, and checks that they name the same program, launcher and icon.
# Usage: validate_desktop_files.sh DESKTOP_FILE METAINFO_FILE APP_ID ICON_NAME VERSION LICENSE_FILE
set -euo pipefail
desktop="$1" metainfo="$2" app_id="$3" icon="$4" version="$5" license="$6"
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
# Every issue, pedantic hints too, is a fault, except the capital letter in the id: the id
# names the installed launcher, and renaming it would leave installed copies behind.
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "$report"
issues=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v ': cid-contains-uppercase-letter ' || true)
[ -z "$issues" ] || fail "appstreamcli validate --pedantic --no-net $metainfo:"$'\n'"$issues"

key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(basename "$desktop")" = "$app_id.desktop" ] || fail "the launcher is not named $app_id.desktop"
[ "$(key Exec)" = "pagewright %F" ] ||
    fail "Exec is '$(key Exec)', not the installed program 'pagewright' given the files (%F)"
case ";$(key MimeType)" in
*";text/html;"*) ;;
*) fail "MimeType '$(key MimeType)' lacks text/html" ;;
esac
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
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo's licence is not GPL-3.0-or-later"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', the program is $version"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$license" && grep -q 'Version 3, 29 June 2007' "$license" ||
    fail "$license is not the GPL version 3"

[ "$failed" = 0 ] && echo "launcher and metainfo valid and consistent"
exit "$failed"
