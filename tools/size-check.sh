#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the source files under src (or the folders given) longer than 400 lines and the
# functions longer than 60, and fails when it lists any. Functions are found by counting
# braces outside comments and literals: a brace opened at namespace or class level after a
# parenthesis starts a function, which ends where its brace closes; lambdas and local classes
# count as part of the function around them.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MAX_FILE_LINES=${MAX_FILE_LINES:-400}
MAX_FUNCTION_LINES=${MAX_FUNCTION_LINES:-60}
[ $# -gt 0 ] || set -- "$ROOT/src"

mapfile -t files < <(find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ ${#files[@]} -gt 0 ] || exit 0

awk -v maxFile="$MAX_FILE_LINES" -v maxFunc="$MAX_FUNCTION_LINES" '
function report(text) { print text; found = 1 }
function endFile() {
    if (file != "" && lines > maxFile)
        report(sprintf("%s: file of %d lines", file, lines))
}
# The line without comments, string and character literals (their text could hold braces).
function code(line,    out, i, c, n) {
    out = ""; n = length(line)
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (inComment) {
            if (c == "*" && substr(line, i + 1, 1) == "/") { inComment = 0; i++ }
            continue
        }
        if (c == "/" && substr(line, i + 1, 1) == "/") break
        if (c == "/" && substr(line, i + 1, 1) == "*") { inComment = 1; i++; continue }
        if (c == "\"" || c == "\047") {
            for (i++; i <= n && substr(line, i, 1) != c; i++)
                if (substr(line, i, 1) == "\\") i++
            out = out " "
            continue
        }
        out = out c
    }
    return out
}
# Whether every scope open now is a namespace or a class: a brace here may start a function.
function atDeclarationLevel(    d) {
    for (d = 1; d <= depth; d++)
        if (kind[d] != "namespace" && kind[d] != "class") return 0
    return 1
}
function openScope(    k, name) {
    k = "block"
    if (atDeclarationLevel()) {
        if (pending ~ /^[ \t]*(namespace|extern)([ \t]|$)/) k = "namespace"
        else if (pending ~ /(^|[ \t])(class|struct|union|enum)([ \t]|$)/ && pending !~ /\)[^(]*$/) k = "class"
        else if (pending ~ /\(/ && pending !~ /=[ \t]*$/) {
            k = "function"
            name = pending
            sub(/[ \t]*\(.*/, "", name)
            sub(/.*[ \t*&]/, "", name)
            funcName[depth + 1] = name
            funcStart[depth + 1] = pendingLine ? pendingLine : FNR
        }
    }
    kind[++depth] = k
    pending = ""; pendingLine = 0
}
function closeScope() {
    if (depth == 0) return
    if (kind[depth] == "function" && FNR - funcStart[depth] + 1 > maxFunc)
        report(sprintf("%s:%d: function %s of %d lines", FILENAME, funcStart[depth],
                       funcName[depth], FNR - funcStart[depth] + 1))
    depth--
    pending = ""; pendingLine = 0
}
FNR == 1 { endFile(); file = FILENAME; lines = 0; depth = 0; inComment = 0; pending = ""; pendingLine = 0 }
{
    lines++
    if ($0 ~ /^[ \t]*#/) next
    text = code($0)
    if (atDeclarationLevel() && text ~ /^[ \t]*(public|protected|private)[ \t]*(Q_SLOTS|Q_SIGNALS|slots|signals)?[ \t]*:[ \t]*$/)
        next
    n = length(text)
    for (i = 1; i <= n; i++) {
        c = substr(text, i, 1)
        if (c == "{") openScope()
        else if (c == "}") closeScope()
        else if (c == ";") { pending = ""; pendingLine = 0 }
        else {
            if (pending == "" && c ~ /[^ \t]/) pendingLine = FNR
            if (pending != "" || c ~ /[^ \t]/) pending = pending c
        }
    }
    if (pending != "") pending = pending " "
}
END { endFile(); exit found }
' "${files[@]}" | sed "s|^$ROOT/||"
