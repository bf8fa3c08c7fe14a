#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy, with the checks of .clang-tidy (and tests/.clang-tidy), over every source
# file of the project in the compile database of a build folder; any finding fails it.
# usage: tools/tidy.sh BUILD_DIR   (a configured and built folder: the generated headers count)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -ne 1 ] || [ ! -f "$1/compile_commands.json" ]; then
    echo "usage: tools/tidy.sh BUILD_DIR (a build folder with compile_commands.json)" >&2
    exit 64
fi
build_dir=$(cd "$1" && pwd)
# Only the project's own files, not those the build generates (moc) below the build folder;
# the findings alone are shown, not each command and its count of warnings in system headers.
set +e
run-clang-tidy -quiet -j "${TIDY_JOBS:-$(nproc)}" -p "$build_dir" "^$root/(src|tests|bench)/" 2>&1 |
    grep -vE '^clang-tidy-[0-9]+ |^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] && echo "clang-tidy: no findings"
exit "$status"
