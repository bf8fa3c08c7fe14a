#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that built programs carry the hardening distributions ship with: bound at start with
# read-only relocations, position independent, a stack protector and, with --fortify, libc
# calls checked by _FORTIFY_SOURCE.
#   check-hardening.sh [--fortify|--no-fortify] FILE...
set -eu
fortify=no
case "${1:-}" in
    --fortify) fortify=yes; shift ;;
    --no-fortify) shift ;;
esac
[ $# -gt 0 ] || { echo "usage: check-hardening.sh [--fortify|--no-fortify] FILE..." >&2; exit 64; }

failures=0
fail() {
    echo "FAIL: $1: $2" >&2
    failures=$((failures + 1))
}

checked_calls=""
for file; do
    before=$failures
    [ -f "$file" ] || { fail "$file" "no such file"; continue; }
    readelf -dW "$file" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' \
        || fail "$file" "not bound at start (no BIND_NOW: link with -z now)"
    readelf -lW "$file" | grep -q GNU_RELRO || fail "$file" "no read-only relocations (no GNU_RELRO: link with -z relro)"
    readelf -hW "$file" | grep -Eq 'Type:[[:space:]]+DYN' || fail "$file" "not position independent (not ELF type DYN)"

    imports=$(nm -D --undefined-only "$file" | awk '{ sub(/@.*/, "", $NF); print $NF }')
    echo "$imports" | grep -qx __stack_chk_fail \
        || fail "$file" "no stack protector (no __stack_chk_fail: compile with -fstack-protector-strong)"
    # A file that makes no call _FORTIFY_SOURCE can check has no checked call to show, so the
    # checked calls are looked for across all the files.
    checked_calls="$checked_calls $(echo "$imports" | grep -E '^__[a-z0-9_]+_chk$' | grep -vx __stack_chk_fail || true)"
    if [ $failures -eq "$before" ]; then
        echo "hardened: $file"
    fi
done
if [ $fortify = yes ]; then
    if [ -z "$(printf '%s' "$checked_calls" | tr -d '[:space:]')" ]; then
        fail "$*" "no checked libc calls (no __*_chk: compile with -O2 -D_FORTIFY_SOURCE=2 or 3)"
    else
        echo "checked libc calls:$(printf '%s' "$checked_calls" | tr -s '[:space:]' '\n' | grep -v '^$' | sort -u | tr '\n' ' ')"
    fi
fi
[ $failures -eq 0 ]
