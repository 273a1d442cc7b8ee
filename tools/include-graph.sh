#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the project's include graph by folder under src/ (one "from -> to" line per edge, with
# the number of includes behind it), then any cycle among the folders. Exits 1 on a cycle, so
# it can guard the layering as well as describe it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/src"

edges=$(
    find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort | while read -r file; do
        from=$(dirname "$file")
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
            while read -r target; do
                [ -f "$target" ] || continue
                to=$(dirname "$target")
                [ "$from" = "$to" ] || echo "$from $to"
            done
    done | sort | uniq -c | awk '{print $2, $3, $1}'
)
echo "Includes between folders of src/ (from -> to: count):"
if [ -n "$edges" ]; then
    echo "$edges" | awk '{printf "  %-24s -> %-24s %s\n", $1, $2, $3}'
fi

echo "Includes between layers (from -> to: count):"
if [ -n "$edges" ]; then
    echo "$edges" | awk '{split($1, a, "/"); split($2, b, "/");
                           if (a[1] != b[1]) n[a[1] " -> " b[1]] += $3}
                         END {for (e in n) printf "  %-24s %s\n", e, n[e]}' | sort
fi

# tsort names every folder of a cycle on stderr.
loops=$(echo "$edges" | awk 'NF {print $1, $2}' | tsort 2>&1 >/dev/null | grep -v 'input contains a loop' || true)
if [ -n "$loops" ]; then
    echo "Folder cycles:"
    echo "$loops" | sed 's/^tsort: /  /'
    exit 1
fi
echo "No folder cycles."
