#!/bin/sh
# SPDX-License-Identifier: MIT
# The imaging library is loaded only by a run that makes thumbnails: a gallery without them
# maps none of it, and a program whose imaging module is missing says so when asked for
# thumbnails, writing no page, while it still makes galleries without them.
# Usage: imaging_module.sh CLI SCRATCH SAMPLES
set -u
cli=$1 dir=$2 samples=$3
rm -rf "$dir" && mkdir -p "$dir/pics" "$dir/config" "$dir/alone/bin" || exit 1
cp -r "$samples"/. "$dir/pics" || exit 1
export XDG_CONFIG_HOME="$dir/config"
fail() { echo "FAIL: $*"; exit 1; }

# glibc names every library it opens, dlopen included.
LD_DEBUG=files "$cli" "$dir/pics" >/dev/null 2>"$dir/loaded" || fail "the plain gallery failed"
grep -q "lumigal-imaging\|libvips" "$dir/loaded" && fail "a gallery without thumbnails loaded the imaging library"
LD_DEBUG=files "$cli" --thumbnails "$dir/pics" >/dev/null 2>"$dir/loaded" || fail "the thumbnail gallery failed"
grep -q "lumigal-imaging" "$dir/loaded" || fail "a gallery with thumbnails did not load the imaging module"

# The program alone, without the library folder beside its own.
cp "$cli" "$dir/alone/bin/" && rm -rf "$dir/pics/thumbs" "$dir/pics/images.html"
alone="$dir/alone/bin/$(basename "$cli")"
"$alone" --thumbnails "$dir/pics" >"$dir/out" 2>"$dir/err" && fail "a run without the imaging module succeeded"
grep -q "imaging module \"$dir/alone/lib.*lumigal-imaging.so\", which cannot be loaded" "$dir/err" \
    || fail "unclear message: $(cat "$dir/err")"
[ -e "$dir/pics/images.html" ] && fail "a page was written although no thumbnail could be made"
"$alone" "$dir/pics" >/dev/null || fail "the program alone cannot make a gallery without thumbnails"
[ -e "$dir/pics/images.html" ] || fail "the program alone wrote no page"
echo "loaded only for thumbnails"
