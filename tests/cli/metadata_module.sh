#!/bin/sh
# SPDX-License-Identifier: MIT
# The metadata library is loaded only by a run that captions, details or sorts by what the photos
# say about themselves and meets a photo it has not read before (what it read is cached); a
# program whose metadata module is missing says so when asked, writing no page, while it still
# makes galleries without those options.
# Usage: metadata_module.sh CLI SCRATCH SAMPLES
set -u
cli=$1 dir=$2 samples=$3
rm -rf "$dir" && mkdir -p "$dir/pics" "$dir/config" "$dir/alone/bin" || exit 1
cp -r "$samples"/. "$dir/pics" || exit 1
export XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
fail() { echo "FAIL: $*"; exit 1; }

# glibc names every library it opens, dlopen included.
for options in "" "--style modern" "--style modern --sort name"; do
    # shellcheck disable=SC2086 # the options are words of their own
    LD_DEBUG=files "$cli" $options "$dir/pics" >/dev/null 2>"$dir/loaded" || fail "the gallery with \"$options\" failed"
    grep -q "lumigal-metadata\|libexiv2" "$dir/loaded" && fail "a gallery with \"$options\" loaded the metadata library"
done
for options in "--sort date" "--style modern --captions" "--style modern --set Web.ShowExif=1"; do
    rm -rf "$dir/cache"
    # shellcheck disable=SC2086 # the options are words of their own
    LD_DEBUG=files "$cli" $options "$dir/pics" >/dev/null 2>"$dir/loaded" || fail "the gallery with \"$options\" failed"
    grep -q "lumigal-metadata" "$dir/loaded" || fail "a gallery with \"$options\" did not load the metadata module"
done
# A second run finds every photo in the cache, unchanged: it reads none and loads nothing.
LD_DEBUG=files "$cli" --style modern --set Web.ShowExif=1 "$dir/pics" >/dev/null 2>"$dir/loaded" || fail "the re-run failed"
grep -q "lumigal-metadata\|libexiv2" "$dir/loaded" && fail "a re-run with nothing changed loaded the metadata library"
rm -rf "$dir/cache"

# The program alone, without the library folder beside its own.
cp "$cli" "$dir/alone/bin/" && rm -f "$dir/pics/images.html"
alone="$dir/alone/bin/$(basename "$cli")"
"$alone" --sort newest "$dir/pics" >"$dir/out" 2>"$dir/err" && fail "a run without the metadata module succeeded"
grep -q "metadata module \"$dir/alone/lib.*lumigal-metadata.so\", which cannot be loaded" "$dir/err" \
    || fail "unclear message: $(cat "$dir/err")"
[ -e "$dir/pics/images.html" ] && fail "a page was written although the photos could not be read"
"$alone" "$dir/pics" >/dev/null || fail "the program alone cannot make a gallery without captions"
[ -e "$dir/pics/images.html" ] || fail "the program alone wrote no page"
echo "loaded only for captions, details and dates"
