#!/bin/sh
# SPDX-License-Identifier: MIT
# The imaging library's own warnings about damaged images never reach the terminal: the
# program names the images it cannot read itself, and with --quiet says nothing at all.
# Usage: imaging_quiet.sh CLI SCRATCH SAMPLES
set -u
cli=$1 dir=$2 samples=$3
rm -rf "$dir" && mkdir -p "$dir/pics" "$dir/config" || exit 1
export XDG_CONFIG_HOME="$dir/config"
fail() { echo "FAIL: $*"; exit 1; }

cp "$samples/sunrise.jpg" "$samples/meadow.png" "$dir/pics/" || exit 1
# Cut short, each makes the image library warn as it gives up.
head -c 300 "$samples/sunrise.jpg" >"$dir/pics/cut.jpg"
head -c 100 "$samples/meadow.png" >"$dir/pics/cut.png"

"$cli" --quiet --thumbnails "$dir/pics" >"$dir/out" 2>"$dir/err" || fail "the quiet run failed: $(cat "$dir/err")"
[ -s "$dir/err" ] && fail "the quiet run printed to stderr: $(cat "$dir/err")"
[ -s "$dir/out" ] && fail "the quiet run printed: $(cat "$dir/out")"

"$cli" --thumbnails "$dir/pics" >/dev/null 2>"$dir/err" || fail "the run failed: $(cat "$dir/err")"
if ! grep -q 'cut.jpg' "$dir/err" || ! grep -q 'cut.png' "$dir/err"; then
    fail "the unreadable images are not named: $(cat "$dir/err")"
fi
grep -v "^lumigal-cli: " "$dir/err" && fail "stderr holds lines that are not the program's own"
echo "library warnings silenced"
