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

# A module that is no loadable file is refused with the same message, never loaded: the
# loader would fault on a truncated copy and wait for ever on a FIFO.
module=$(dirname "$cli")/../lib/lumigal/lumigal-imaging.so
placed="$dir/alone/lib/lumigal/lumigal-imaging.so"
mkdir -p "$dir/alone/lib/lumigal" || exit 1
refused() { # what the file at the module's place is, and the reason the message must give
    rm -f "$dir/pics/images.html"
    timeout 120 "$alone" --thumbnails "$dir/pics" >"$dir/out" 2>"$dir/err"
    code=$?
    [ $code -ge 124 ] && fail "with $1 the run hung or crashed (exit status $code)"
    [ $code -eq 0 ] && fail "with $1 the run succeeded"
    grep -q "imaging module \"$dir/alone/lib.*lumigal-imaging.so\", which cannot be loaded: $2\.\$" "$dir/err" \
        || fail "with $1 the message is unclear: $(cat "$dir/err")"
    [ -e "$dir/pics/images.html" ] && fail "with $1 a page was written"
    rm -f "$placed"
}
head -c 4096 "$module" >"$placed" && refused "a truncated copy" "it is truncated, shorter than its headers say"
mkfifo "$placed" && refused "a FIFO" "it is not a regular file"
: >"$placed" && refused "an empty file" "it is empty"
echo "loaded only for thumbnails"
